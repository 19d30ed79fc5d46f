// The page's form buttons on a real page view: Reset puts the page's values
// back, Submit goes to the host (here a closed line, which says so), and the
// submissions that send nothing stay silent.

#include "tests/browse/BrowseFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "browse/FormSubmission.h"

namespace {

const char* const kNotConnected = "You have not connected to internet yet!";

class FormButtons : public Browse {
protected:
    // Shows a page of one form with `inside` and binds the view's buttons.
    void OpenForm(const QByteArray& formTag, const QByteArray& inside, const QString& name = "form.htm")
    {
        if (doc) {
            doc->OnCloseDocument();
            doc = nullptr;
        }
        OpenHtml(name, "<html><body>" + formTag + inside + "</form></body></html>\n");
        view->SendViewCommand(Cmd::CreateFormControls);
        view->Canvas()->grab();
        BindFormButtons(*view, browse.retrieval);
    }

    template <typename T>
    T* Control(int id) const
    {
        return qobject_cast<T*>(view->Forms().Control(id));
    }

    // The first button whose label is `text`.
    QPushButton* Push(const QString& text) const
    {
        for (int id = kFirstButtonId; id < kFirstButtonId + view->Layout().m_buttonCount; ++id)
            if (auto* button = Control<QPushButton>(id); button && button->text() == text)
                return button;
        return nullptr;
    }

    // The page's address as if it had come from the host.
    void ShownAs(const std::string& address) { session.currentAddress = address; }
};

TEST_F(FormButtons, ResetPutsBackThePagesValuesAndTheButtonsKeepTheirLabels)
{
    OpenForm("<form action=\"x.cgi\">",
             "<select name=s><option>one<option selected>two<option>three</select>"
             "<textarea name=t rows=2 cols=10>hello</textarea>"
             "<input name=f value=abc><input type=checkbox name=c checked><input type=checkbox name=d>"
             "<input type=radio name=r value=1><input type=radio name=r value=2 checked>"
             "<input type=submit><input type=reset>");
    auto* list = Control<QComboBox>(kFirstListId);
    auto* area = Control<QPlainTextEdit>(kFirstEditId);
    auto* field = Control<QLineEdit>(kFirstEditId + 1);
    ASSERT_TRUE(list && area && field);
    auto* c = Control<QCheckBox>(kFirstButtonId);
    auto* d = Control<QCheckBox>(kFirstButtonId + 1);
    auto* r1 = Control<QRadioButton>(kFirstButtonId + 2);
    auto* r2 = Control<QRadioButton>(kFirstButtonId + 3);
    ASSERT_TRUE(c && d && r1 && r2);
    ASSERT_NE(Push("Submit"), nullptr);
    ASSERT_NE(Push("Reset"), nullptr);

    list->setCurrentIndex(2);
    area->setPlainText("typed");
    field->setText("typed");
    c->click();
    d->click();
    r1->click();
    ASSERT_FALSE(r2->isChecked());
    Push("Reset")->click();

    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(area->toPlainText(), "hello");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_TRUE(c->isChecked());
    EXPECT_FALSE(d->isChecked());
    EXPECT_FALSE(r1->isChecked());
    EXPECT_TRUE(r2->isChecked());
    EXPECT_NE(Push("Submit"), nullptr);
    EXPECT_NE(Push("Reset"), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(session.formResultCounter, 0);
}

TEST_F(FormButtons, SubmitGoesToTheHostWithTheActionInTheStatusBarAndNumbersItsAnswer)
{
    OpenForm("<form action=\"search.cgi\">", "<input name=q><input type=submit>");
    ShownAs("http://h/d/p.htm");
    Control<QLineEdit>(kFirstEditId)->setText("a b&c");
    Push("Submit")->click();
    EXPECT_EQ(messages, std::vector<std::string>{kNotConnected});
    EXPECT_NE(std::find(frame.statuses.begin(), frame.statuses.end(),
                        "Downloading HTML file: http://h/d/search.cgi ... "),
              frame.statuses.end());
    EXPECT_EQ(session.formResultCounter, 1);
    EXPECT_FALSE(session.busy);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(doc->Page().m_firstForm->firstInput->curValue.str(), "a b&c");

    // A POST with data goes the form-data way, which needs the line too.
    OpenForm("<form method=post action=\"http://h/echo.cgi\">", "<input name=q><input type=submit>", "post.htm");
    Control<QLineEdit>(kFirstEditId)->setText("x");
    Push("Submit")->click();
    EXPECT_EQ(messages, (std::vector<std::string>{kNotConnected, kNotConnected}));
    EXPECT_EQ(session.formResultCounter, 2);
}

TEST_F(FormButtons, ALocalActionABusyLineAndOtherButtonsSendNothingAndSayNothing)
{
    OpenForm("<form action=\"answer.htm\">", "<input type=checkbox name=c><input name=q><input type=submit>");
    Control<QLineEdit>(kFirstEditId)->setText("x");
    Push("Submit")->click();
    Control<QCheckBox>(kFirstButtonId)->click();

    ShownAs("http://h/d/p.htm");
    session.busy = true;
    Push("Submit")->click();
    session.busy = false;

    // Ids past the buttons the view has made are no buttons.
    EXPECT_TRUE(view->HandleCommand(kFirstButtonId + view->Layout().m_buttonCount));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(frame.statuses.empty() ||
                frame.statuses.back().find("Downloading") == std::string::npos);
    EXPECT_EQ(session.formResultCounter, 0);
    EXPECT_TRUE(Control<QCheckBox>(kFirstButtonId)->isChecked());
}

} // namespace
