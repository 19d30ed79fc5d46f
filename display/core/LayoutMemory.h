#pragma once
// What a re-layout pass works out for the paint passes after it, beyond the
// pen states in the elements (internal to the display core): how far each
// centred or right-aligned line moves, the columns of each table, and the
// lines each link start element's link covers. Kept
// for the screen and the printer apart; a re-layout pass of a device starts
// its memory afresh.

#include <cstdint>
#include <unordered_map>
#include <vector>

struct HtmlElement;

// The lines a link covers, from its start element to its end (or to where
// the next link starts, or the page ends, when it is never closed), in
// document coordinates. A paint pass replays a link start element whose
// link meets its rectangle; the anchor record's own box is the hit tests'
// and may be rewritten by anyone, so the pass does not go by it.
struct LinkExtent {
    std::size_t element = 0;  // the start element's place in the list
    std::int64_t topDoc = 0;
    std::int64_t bottomDoc = 0;
};

// The columns of one table: where each starts, relative to the table's
// left edge, and where the last one ends.
struct TableColumns {
    std::vector<std::int16_t> starts;
    std::int16_t end = 0;
};

class LayoutMemory {
public:
    void Clear()
    {
        m_lineShifts.clear();
        m_tables.clear();
        m_links.clear();
    }

    // Links end in the order they start, so the list stays in element order.
    void AddLinkExtent(const LinkExtent& extent) { m_links.push_back(extent); }
    const std::vector<LinkExtent>& Links() const { return m_links; }

    // Lines are named by their top in document coordinates.
    void SetLineShift(std::int64_t lineTopDoc, std::int16_t shift) { m_lineShifts[lineTopDoc] = shift; }
    std::int16_t LineShift(std::int64_t lineTopDoc) const
    {
        if (m_lineShifts.empty()) return 0;
        const auto it = m_lineShifts.find(lineTopDoc);
        return it == m_lineShifts.end() ? std::int16_t{0} : it->second;
    }

    // Tables are named by their start element; the columns stay where they
    // are until the next Clear.
    TableColumns& NewTable(const HtmlElement* start) { return m_tables[start]; }
    const TableColumns* Table(const HtmlElement* start) const
    {
        const auto it = m_tables.find(start);
        return it == m_tables.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::int64_t, std::int16_t> m_lineShifts;
    std::unordered_map<const HtmlElement*, TableColumns> m_tables;
    std::vector<LinkExtent> m_links;
};
