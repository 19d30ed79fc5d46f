// Open Remote before anything is fetched: the dialog, the busy refusal, a
// refused address, no connection.

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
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
