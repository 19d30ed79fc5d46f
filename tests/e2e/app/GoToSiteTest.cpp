// Open Remote before anything is fetched: the dialog, the busy refusal, a
// refused address, no connection.

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"
#include "resources/CommandIds.h"
#include "retrieval/OpenRemote.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/ui/GoToSiteDialog.h"
#include "tests/e2e/app/BrowserHarness.h"
#include "app/CommInstance.h"

TEST_F(BrowserOnAccount, GoToSiteOffersTheLastAddressAndRefusesWhatCannotBeFetched)
{
    Start("<html><head><title>Local</title></head><body><p><a href=\"http://example.org/x.htm\">x</a></p>"
          "</body></html>");
    std::vector<std::string> offered;
    GoToSiteAnswer() = [&](const std::string& last) {
        offered.push_back(last);
        return std::optional<std::string>(m_typedAddress);
    };

    // Without a connection the fetch says so, and the typed text is kept.
    TheComm().SetPortOpen(0);
    ASSERT_EQ(TheComm().IsPortOpen(), 0);
    m_typedAddress = "http://example.org/a/../b.htm";
    ASSERT_TRUE(m_app->SendCommand(Cmd::OpenRemote));
    EXPECT_EQ(m_messages.value(0), "You have not connected to internet yet!");
    EXPECT_EQ(TheApp().lastRemoteAddress, "http://example.org/a/../b.htm");
    EXPECT_FALSE(TheApp().busy);
    EXPECT_EQ(Title(), "Local");

    // An address that would reach the host program as an option.
    m_typedAddress = "-cfg=/tmp/x";
    ASSERT_TRUE(m_app->SendCommand(Cmd::OpenRemote));
    EXPECT_EQ(m_messages.value(1).toStdString(), kAddressNotLetterMessage);
    EXPECT_EQ(offered, (std::vector<std::string>{"http://", "http://example.org/a/../b.htm"}));

    // While a retrieval runs: the busy message, no dialog, no hint.
    TheApp().busy = true;
    ASSERT_TRUE(m_app->SendCommand(Cmd::OpenRemote));
    EXPECT_EQ(m_messages.value(2), "Modem is busy, please wait !");
    EXPECT_EQ(offered.size(), 2u);
    const std::size_t shown = m_statuses->texts.size();
    QTest::mouseMove(View()->Canvas(), LinkPoint("http://example.org/x.htm"));
    EXPECT_EQ(m_statuses->texts.size(), shown);
    TheApp().busy = false;
}

TEST_F(BrowserOnAccount, GoToSiteDialogShowsItsCaptionPromptAndTheLastAddress)
{
    GoToSiteDialog dialog("http://example.org/last.htm");
    EXPECT_EQ(dialog.windowTitle(), "Goto An Internet Site");
    ASSERT_NE(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Please enter a HTTP address:");
    EXPECT_EQ(dialog.Edit()->text(), "http://example.org/last.htm");
    dialog.Edit()->setText(QString(300, 'a'));
    EXPECT_EQ(dialog.Address().size(), 255u);
}

namespace {

const HtmlAnchor* TargetNamed(CPagoraDoc* doc, const std::string& name)
{
    for (const HtmlAnchor* a = doc ? doc->Page().m_firstAnchor : nullptr; a; a = a->next)
        if (a->name && a->name.str() == name)
            return a;
    return nullptr;
}

} // namespace

TEST_F(BrowserOnAccount, GoToSiteTakesAnAddressWithoutSchemeAndScrollsToItsFragment)
{
    Start();
    LogIn();
    TheApp().settings.hostProgram = HostProgram::ulvagent;
    const std::string index = SiteUrl("/index.htm");
    const std::string typed = index.substr(std::string("http://").size());
    ASSERT_EQ(typed.rfind("127.0.0.1:", 0), 0u) << typed;

    // host:port/path#target, fetched from the host without the target.
    OpenRemote(typed + "#bottom");
    WaitUntilIdle();
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
    EXPECT_EQ(Title(), "Ulvane Test Site");
    EXPECT_EQ(TheApp().currentAddress, index);
    EXPECT_EQ(TheApp().lastRemoteAddress, typed + "#bottom");
    const std::vector<std::string> lines = IndexLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), index + " index.htm"), lines.end());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('#'), std::string::npos) << line;
    const HtmlAnchor* bottom = TargetNamed(Doc(), "bottom");
    ASSERT_NE(bottom, nullptr);
    const std::int32_t atBottom = View()->Layout().m_vScrollPos;
    EXPECT_GT(atBottom, 0);
    EXPECT_EQ(bottom->top, View()->Layout().m_layoutRect.top + 12);

    // The same page from the cache, to another target: no byte on the line.
    const LineCounts before = Counts();
    OpenRemote(typed + "#top");
    WaitUntilIdle();
    EXPECT_EQ(Counts().up, before.up);
    const HtmlAnchor* top = TargetNamed(Doc(), "top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->top, View()->Layout().m_layoutRect.top + 12);
    EXPECT_LT(View()->Layout().m_vScrollPos, atBottom);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}
