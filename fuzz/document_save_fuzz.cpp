// Any bytes as a page's own file through the save writers. The HTML copy must
// return and stay the page itself when nothing is cached (up to a tag left
// open at the end); with a cache it grows by no more than the quoted names it
// writes. The text rendering must keep every control value within its record.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "document/core/HtmlParser.h"
#include "document/core/PageModel.h"
#include "document/core/save/AsciiWriter.h"
#include "document/core/save/FormControlState.h"
#include "document/core/save/HtmlWriter.h"
#include "tests/document/save/WriterInputs.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

constexpr std::string_view kPageAddress = "http://example.org/dir/page.htm";

// Relative links join the page's folder; every remote address but one in
// three is cached under a bare name made from its length.
AddressServices CachingServices()
{
    return {
        [](std::string_view link, std::string_view) { return "http://example.org/dir/" + std::string(link); },
        [](std::string_view address) { return std::string(address); },
        [](const std::string& address) -> std::optional<std::string> {
            if (address.size() % 3 == 0)
                return std::nullopt;
            return "c" + std::to_string(address.size()) + ".gif";
        },
    };
}

void CheckCopyWithNothingCached(std::string_view page)
{
    std::istringstream source{std::string(page)};
    std::ostringstream out;
    WriteHtmlCopy(source, out, kPageAddress, AddressServices{});
    const std::string copy = out.str();
    Check(WithoutCarriageReturnsBeforeLineFeeds(page).starts_with(copy));
}

void CheckCopyWithCache(std::string_view page)
{
    std::istringstream source{std::string(page)};
    std::ostringstream out;
    const std::vector<std::string> images = WriteHtmlCopy(source, out, kPageAddress, CachingServices());
    std::size_t allowance = page.size();
    for (const std::string& image : images)
        allowance += image.size() + 2;
    Check(out.str().size() <= allowance);
}

class ControlsAnsweringLong : public FormControlState {
public:
    std::string ControlText(int id) const override { return std::string(static_cast<std::size_t>(id) * 37 % 900, 'z'); }
    bool IsChecked(int id) const override { return id % 2 != 0; }
    int SelectedIndex(int id) const override { return id % 4 - 1; }
};

void CheckTextRendering(std::string_view page)
{
    PageModel model;
    ParsePage(model, page.data(), page.size());
    NumberFormControls(model);
    std::ostringstream out;
    WritePageAsText(model, kPageAddress, ControlsAnsweringLong(), out);
    for (const HtmlForm* form = model.m_firstForm; form; form = form->next) {
        for (const HtmlInput* input = form->firstInput; input; input = input->next)
            Check(static_cast<int>(input->curValue.size()) <= InputValueCapacity(*input));
        for (const HtmlTextArea* area = form->firstTextArea; area; area = area->next)
            Check(static_cast<std::int64_t>(area->curText.size()) <= TextAreaCapacity(*area));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    CheckCopyWithNothingCached(page);
    CheckCopyWithCache(page);
    CheckTextRendering(page);
    return 0;
}
