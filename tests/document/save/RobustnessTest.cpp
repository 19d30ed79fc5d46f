#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"
#include "document/core/save/AsciiWriter.h"
#include "document/core/save/FormControlState.h"
#include "document/core/save/HtmlWriter.h"
#include "tests/document/save/WriterInputs.h"

namespace {

// Pages made mostly of the characters the writers look at.
std::string RandomPage(std::mt19937& random)
{
    static const std::string kPieces[] = {"<img ", "<IMG ", ">", "=", " ", "src", "SRC", "\"", "\r\n", "\n",
                                          "\r", "a.gif", "://", "<input ", "<form action=x>", "<hr>",
                                          "<select name=s>", "<option>", "<textarea>", std::string(300, 'x')};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> count(0, 200);
    std::string page;
    for (int n = count(random); n > 0; --n)
        page += kPieces[pick(random)];
    return page;
}

std::string CopyWithNothingCached(const std::string& page)
{
    std::istringstream source(page);
    std::ostringstream out;
    WriteHtmlCopy(source, out, "http://example.org/", AddressServices{});
    return out.str();
}

// With no image cached every tag stays as it was: the copy is the page itself,
// once any tag left open at the end is closed.
TEST(SaveRobustness, CopyOfAPageWithNothingCachedIsThePage)
{
    std::mt19937 random(1994);
    for (int round = 0; round < 300; ++round) {
        const std::string page = RandomPage(random) + ">";
        ASSERT_EQ(CopyWithNothingCached(page), WithoutCarriageReturnsBeforeLineFeeds(page)) << "round " << round;
    }
}

class EveryControlAnswers : public FormControlState {
public:
    std::string ControlText(int id) const override { return std::string(static_cast<std::size_t>(id % 700), 'z'); }
    bool IsChecked(int id) const override { return id % 2; }
    int SelectedIndex(int id) const override { return id % 3 - 1; }
};

// Any page, with controls everywhere, renders without overflowing a record.
TEST(SaveRobustness, TextRenderingKeepsEveryRecordWithinItsCapacity)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        const std::string page = RandomPage(random);
        PageModel model;
        ParsePage(model, page.data(), page.size());
        NumberFormControls(model);
        std::ostringstream out;
        WritePageAsText(model, "http://example.org/", EveryControlAnswers(), out);
        for (HtmlForm* form = model.m_firstForm; form; form = form->next) {
            for (HtmlInput* input = form->firstInput; input; input = input->next)
                ASSERT_LE(static_cast<int>(input->curValue.size()), InputValueCapacity(*input));
            for (HtmlTextArea* area = form->firstTextArea; area; area = area->next)
                ASSERT_LE(static_cast<std::int64_t>(area->curText.size()), TextAreaCapacity(*area));
        }
    }
}

}  // namespace
