/*
 * Turns a literal page into values that a test can compare in one step. Parsed runs the parser in
 * its constructor and owns the resulting model, Tokens copies the model's element list into Tok
 * values, and ListLength counts the records of a list linked by next. Pointers taken from the
 * model are good only as long as the Parsed that owns it.
 */
#pragma once
// Test helpers: parse a literal page and flatten its element list so that a
// whole list is compared in one assertion.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"

struct Tok {
    int type;
    int isStart;
    std::optional<std::string> text;  // nullopt for a null text

    Tok(int t, int start) : type(t), isStart(start) {}
    Tok(int t, int start, std::string_view s) : type(t), isStart(start), text(std::string(s)) {}

    // Compares the text as an optional, so a null text differs from an empty one.
    friend bool operator==(const Tok&, const Tok&) = default;
    // gtest finds this by argument lookup and uses it to print the lists when a comparison fails.
    friend void PrintTo(const Tok& tok, std::ostream* os)
    {
        *os << "{" << tok.type << "," << tok.isStart;
        if (tok.text)
            *os << ",\"" << *tok.text << "\"";
        *os << "}";
    }
};

// A text run (ELEM_TEXT, isStart 0).
inline Tok Text(std::string_view s) { return Tok(ELEM_TEXT, 0, s); }

inline std::vector<Tok> Tokens(const PageModel& model)
{
    std::vector<Tok> tokens;
    for (const HtmlElement* e = model.m_firstElement; e; e = e->next) {
        Tok tok(e->type, e->isStart);
        if (e->text)
            tok.text = e->text.str();
        tokens.push_back(tok);
    }
    return tokens;
}

struct Parsed {
    std::unique_ptr<PageModel> model = std::make_unique<PageModel>();
    int result = 0;
    std::vector<std::string> errors;

    explicit Parsed(std::string_view html)
    {
        // Set before ParsePage so that errors met during the parse are recorded. It captures this,
        // so a Parsed must stay where it was built: after a move the callback would still point to
        // the old object.
        model->onParseError = [this](std::string_view text) { errors.emplace_back(text); };
        result = ParsePage(*model, html.data(), html.size());
    }
    PageModel& operator*() { return *model; }
    PageModel* operator->() { return model.get(); }
};

// Needs a list that ends in null; a null head counts as 0.
template <typename Record>
int ListLength(const Record* head)
{
    int n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}
