#include "document/core/TagHandlers.h"

#include <array>
#include <string_view>
#include <vector>

#include "document/core/FormParser.h"
#include "document/core/HtmlLexical.h"
#include "document/core/PageModel.h"
#include "document/core/TagsOfToday.h"

namespace {

enum class TagAction {
    None, Anchor, Title, Image, Input, PlainText, Pre, Font, Select, Option, TextArea, Form
};

struct TagName {
    std::string_view name;
    ElementType type;
    TagAction action;
};

// The first match decides: "address" and "align" before "a", "img", "input"
// and "isindex" before "i", "plaintext" and "pre" before "p", and the b-words
// before "b".
constexpr TagName kTagNames[] = {
    {"address", ELEM_ADDRESS, TagAction::None},
    {"align", ELEM_ALIGN, TagAction::None},
    {"a", ELEM_A, TagAction::Anchor},
    {"html", ELEM_HTML, TagAction::None},
    {"title", ELEM_TITLE, TagAction::Title},
    {"head", ELEM_HEAD, TagAction::None},
    {"body", ELEM_BODY, TagAction::None},
    {"link", ELEM_LINK, TagAction::None},
    {"tt", ELEM_TT, TagAction::None},
    {"img", ELEM_IMG, TagAction::Image},
    {"input", ELEM_INPUT, TagAction::Input},
    {"isindex", ELEM_ISINDEX, TagAction::None},
    {"i", ELEM_I, TagAction::None},
    {"em", ELEM_EM, TagAction::None},
    {"strong", ELEM_STRONG, TagAction::None},
    {"code", ELEM_CODE, TagAction::None},
    {"samp", ELEM_SAMP, TagAction::None},
    {"kbd", ELEM_KBD, TagAction::None},
    {"var", ELEM_VAR, TagAction::None},
    {"cite", ELEM_CITE, TagAction::None},
    {"strike", ELEM_STRIKE, TagAction::None},
    {"h1", ELEM_H1, TagAction::None},
    {"h2", ELEM_H2, TagAction::None},
    {"h3", ELEM_H3, TagAction::None},
    {"h4", ELEM_H4, TagAction::None},
    {"h5", ELEM_H5, TagAction::None},
    {"h6", ELEM_H6, TagAction::None},
    {"xmp", ELEM_XMP, TagAction::None},
    {"listing", ELEM_LISTING, TagAction::None},
    {"plaintext", ELEM_PLAINTEXT, TagAction::PlainText},
    {"pre", ELEM_PRE, TagAction::Pre},
    {"p", ELEM_P, TagAction::None},
    {"center", ELEM_CENTER, TagAction::None},
    {"ul", ELEM_UL, TagAction::None},
    {"ol", ELEM_OL, TagAction::None},
    {"menu", ELEM_MENU, TagAction::None},
    {"dir", ELEM_DIR, TagAction::None},
    {"li", ELEM_LI, TagAction::None},
    {"dl", ELEM_DL, TagAction::None},
    {"dt", ELEM_DT, TagAction::None},
    {"dd", ELEM_DD, TagAction::None},
    {"blockquote", ELEM_BLOCKQUOTE, TagAction::None},
    {"br", ELEM_BR, TagAction::None},
    {"font", ELEM_FONT, TagAction::Font},
    {"base", ELEM_BASE, TagAction::None},
    {"b", ELEM_B, TagAction::None},
    {"hr", ELEM_HR, TagAction::None},
    {"select", ELEM_SELECT, TagAction::Select},
    {"option", ELEM_OPTION, TagAction::Option},
    {"textarea", ELEM_TEXTAREA, TagAction::TextArea},
    {"form", ELEM_FORM, TagAction::Form},
};

// The names grouped by first letter, each group in table order: a match must
// agree in the first letter, so the first match within the group is the
// first match in the whole table.
struct NamesByLetter {
    std::array<std::vector<const TagName*>, 26> groups;
    NamesByLetter()
    {
        for (const TagName& tag : kTagNames)
            groups[static_cast<std::size_t>(tag.name[0] - 'a')].push_back(&tag);
    }
};

const std::vector<const TagName*>* CandidatesFor(char first)
{
    static const NamesByLetter table;
    const char letter = AsciiLower(first);
    if (letter < 'a' || letter > 'z')
        return nullptr;
    return &table.groups[static_cast<std::size_t>(letter - 'a')];
}

void HandleAnchor(PageModel& model, HtmlElement& element, std::string& rest)
{
    std::erase_if(rest, [](char c) { return c == '\r' || c == '\n'; });
    if (rest.empty())
        return;
    std::string name, href;
    GetAttribute(model, rest, "name", name);
    GetAttribute(model, rest, "href", href);
    const std::size_t hash = href.find('#');
    if (hash != std::string::npos) {
        name = "#" + href.substr(hash + 1);
        href.resize(hash);
    }
    if (href.empty() && name.empty())
        return;
    HtmlAnchor& anchor = model.AppendAnchor();
    anchor.href = model.KeepTextOrNull(href);
    anchor.name = model.KeepTextOrNull(name);
    anchor.element = &element;
    element.SetAnchor(&anchor);
}

void HandleImage(PageModel& model, HtmlElement& element, std::string& rest)
{
    SkipLeadingSpaces(rest);
    if (rest.empty())
        return;
    std::string src, alt, align;
    GetAttribute(model, rest, "src", src);
    if (src.empty())
        return;
    GetAttribute(model, rest, "alt", alt);
    GetAttribute(model, rest, "align", align);
    HtmlImage& image = model.AppendImage();
    image.src = model.KeepText(src);
    image.alt = model.KeepText(alt.empty() ? std::string_view(" ") : std::string_view(alt));
    image.align = AlignFromValue(align);
    const bool isMap = rest.find("ismap") != std::string::npos ||
                       rest.find("ISMAP") != std::string::npos ||
                       rest.find("Ismap") != std::string::npos;
    image.isMap = isMap ? 1 : 0;
    element.SetImage(&image);
    // A picture stands apart from the text before it as the source has it,
    // and text right after it joins it.
    element.joinsPrevious = model.m_whiteBeforeNextRun ? 0 : 1;
    model.m_whiteBeforeNextRun = false;
}

void HandleFont(PageModel& model, HtmlElement& element, std::string& rest)
{
    SkipLeadingSpaces(rest);
    if (rest.empty())
        return;
    std::string size, colour;
    GetAttribute(model, rest, "size", size);
    element.text = model.KeepTextOrNull(size);
    if (rest.find_first_of("cC") != std::string::npos && GetAttribute(model, rest, "color", colour))
        element.fontColour = model.AddFontColour(ColourFromValue(colour));
}

bool TakesLineAlign(const HtmlElement& element)
{
    switch (element.type) {
    case ELEM_P: case ELEM_H1: case ELEM_H2: case ELEM_H3: case ELEM_H4: case ELEM_H5: case ELEM_H6:
        return true;
    default:
        return element.role == ROLE_BLOCK || element.role == ROLE_TABLE_CAPTION;
    }
}

// The align attribute of paragraphs, headings and blocks; center centres.
void ReadLineAlignAttribute(PageModel& model, HtmlElement& element, std::string_view tagRest)
{
    std::string rest(tagRest);
    std::string value;
    if (GetAttribute(model, rest, "align", value))
        element.align = LineAlignFromValue(value);
}

inline void ReadLineAlign(PageModel& model, HtmlElement& element, std::string_view tagRest)
{
    if (element.type == ELEM_CENTER)
        element.align = LINE_ALIGN_CENTER;
    else if (element.isStart == 1 && !tagRest.empty() && TakesLineAlign(element))
        ReadLineAlignAttribute(model, element, tagRest);
}

// A tag that ends the line (or the cell) the text is on: what follows it is
// never joined to what came before.
bool EndsInlineText(const HtmlElement& element)
{
    switch (element.type) {
    case ELEM_TITLE: case ELEM_H1: case ELEM_H2: case ELEM_H3: case ELEM_H4: case ELEM_H5: case ELEM_H6:
    case ELEM_P: case ELEM_ADDRESS: case ELEM_UL: case ELEM_OL: case ELEM_LI: case ELEM_DL: case ELEM_DT:
    case ELEM_DD: case ELEM_PRE: case ELEM_PLAINTEXT: case ELEM_MENU: case ELEM_DIR: case ELEM_BLOCKQUOTE:
    case ELEM_FORM: case ELEM_HR: case ELEM_BR: case ELEM_CENTER:
        return true;
    default:
        return element.role >= ROLE_BLOCK && element.role <= ROLE_TABLE_CAPTION;
    }
}

// The head ends at its end tag, at body, or at the first start tag that
// cannot stand in it.
inline void TrackHead(PageModel& model, const HtmlElement& element, std::string_view tagText)
{
    if (element.type == ELEM_HEAD) {
        model.m_inHead = element.isStart == 1 ? 1 : 0;
        return;
    }
    if (model.m_inHead && element.isStart == 1 && !BelongsInHead(element.type, TagNameOf(tagText)))
        model.m_inHead = 0;
}

// A tag of today, found by its whole name: it keeps ELEM_UNKNOWN and its tag
// text, and gets its role.
bool ClassifyTodayTag(PageModel& model, HtmlElement& element, const std::string& tagText)
{
    const TodayTag* tag = FindTodayTag(tagText);
    if (!tag)
        return false;
    element.type = ELEM_UNKNOWN;
    element.role = tag->role;
    TrackHead(model, element, tagText);
    ReadLineAlign(model, element, std::string_view(tagText).substr(tag->name.size()));
    element.text = model.KeepText(tagText);
    return true;
}

void RunAction(PageModel& model, HtmlElement& element, TagAction action, std::string& rest)
{
    const bool start = element.isStart == 1;
    switch (action) {
    case TagAction::None: break;
    case TagAction::Anchor: HandleAnchor(model, element, rest); break;
    case TagAction::Image: HandleImage(model, element, rest); break;
    case TagAction::Font: HandleFont(model, element, rest); break;
    case TagAction::Input: ParseInput(model, element, rest); break;
    case TagAction::Title: model.m_inTitle = start ? 1 : 0; break;
    case TagAction::PlainText: model.m_inPlainText = start ? 1 : 0; break;
    case TagAction::Pre: model.m_inPre = start ? 1 : 0; break;
    case TagAction::Select:
        if (start)
            ParseSelect(model, element, rest);
        model.m_inSelect = start ? 1 : 0;
        break;
    case TagAction::Option:
        if (start)
            ParseOption(model, rest);
        break;
    case TagAction::TextArea:
        if (start)
            ParseTextArea(model, element, rest);
        model.m_inTextArea = start ? 1 : 0;
        break;
    case TagAction::Form:
        if (start)
            ParseForm(model, rest);
        break;
    }
}

void ClassifyTagText(PageModel& model, HtmlElement& element, const std::string& tagText);

} // namespace

void ClassifyTag(PageModel& model, HtmlElement& element, const std::string& tagText)
{
    ClassifyTagText(model, element, tagText);
    if (EndsInlineText(element))
        model.m_whiteBeforeNextRun = true;
}

namespace {

void ClassifyTagText(PageModel& model, HtmlElement& element, const std::string& tagText)
{
    if (tagText.empty()) {
        element.type = ELEM_EMPTY;
        return;
    }
    // No tag of today has the whole name of a tag of the matcher, so only a
    // tag that the matcher knows by its first letters alone (header by
    // head, article by a), or not at all, can be one.
    if (const auto* candidates = CandidatesFor(tagText[0])) {
        for (const TagName* tag : *candidates) {
            if (!MatchTagName(tagText, tag->name))
                continue;
            const std::size_t n = tag->name.size();
            const bool wholeName = n == tagText.size() || IsTagNameEnd(tagText[n]);
            if (!wholeName && ClassifyTodayTag(model, element, tagText))
                return;
            element.type = tag->type;
            if (element.type == ELEM_STRIKE)
                element.role = ROLE_STRIKE_OUT;
            TrackHead(model, element, tagText);
            std::string& rest = model.m_tagRest;
            rest.assign(tagText, n);
            ReadLineAlign(model, element, rest);
            RunAction(model, element, tag->action, rest);
            return;
        }
    }
    if (ClassifyTodayTag(model, element, tagText))
        return;
    element.type = ELEM_UNKNOWN;
    TrackHead(model, element, tagText);
    element.text = model.KeepText(tagText);
}

} // namespace
