// Where a form goes: the action address, GET in the address or POST as data,
// the answer files post0.htm onwards, and the submissions that send nothing.

#include <gtest/gtest.h>

#include "browse/core/AnswerNames.h"
#include "browse/core/FormQuery.h"
#include "browse/core/FormRequest.h"
#include "tests/browse/core/FormTestPage.h"

namespace {

TEST(FormRequest, TheSearchExampleFetchesTheQueryIntoPost0AndShowsTheActionWithoutIt)
{
    auto page = FormPage("<form action=\"search.cgi\"><input name=q><input type=submit></form>");
    ControlTable controls;
    controls.texts[10000] = "a b&c";
    const std::string query = BuildFormQuery(*page->m_firstForm, controls);
    std::uint16_t counter = 0;
    const FormRequestPlan plan = PlanFormRequest(*page->m_firstForm, query, "http://h/d/p.htm", false, counter);
    ASSERT_EQ(plan.end, FormRequestEnd::Send);
    EXPECT_EQ(plan.request.fetchAddress, "http://h/d/search.cgi?q=a+b%26c");
    EXPECT_EQ(plan.request.file, "post0.htm");
    EXPECT_EQ(plan.request.action, "http://h/d/search.cgi");
    EXPECT_FALSE(plan.request.IsPost());
    EXPECT_EQ(counter, 1);
}

TEST(FormRequest, APostWithDataGoesAsFormDataAndAnEmptyOneAsABareGet)
{
    auto page = FormPage("<form method=post action=\"http://h/./cgi/../echo.cgi\"><input name=q></form>");
    std::uint16_t counter = 4;
    const FormRequestPlan withData = PlanFormRequest(*page->m_firstForm, "q=1", "http://h/p.htm", false, counter);
    ASSERT_EQ(withData.end, FormRequestEnd::Send);
    EXPECT_TRUE(withData.request.IsPost());
    EXPECT_EQ(withData.request.postData, "q=1");
    EXPECT_EQ(withData.request.action, "http://h/echo.cgi");
    EXPECT_EQ(withData.request.file, "post4.htm");

    const FormRequestPlan empty = PlanFormRequest(*page->m_firstForm, "", "http://h/p.htm", false, counter);
    ASSERT_EQ(empty.end, FormRequestEnd::Send);
    EXPECT_FALSE(empty.request.IsPost());
    EXPECT_EQ(empty.request.fetchAddress, "http://h/echo.cgi");
    EXPECT_EQ(empty.request.file, "post5.htm");
}

TEST(FormRequest, ALocalActionOrABusyLineSendsNothingAndTakesNoNumber)
{
    auto page = FormPage("<form action=\"answer.htm\"><input name=q></form>");
    std::uint16_t counter = 7;
    EXPECT_EQ(PlanFormRequest(*page->m_firstForm, "q=1", "file:///home/u/page.htm", false, counter).end,
              FormRequestEnd::LocalAction);
    EXPECT_EQ(PlanFormRequest(*page->m_firstForm, "q=1", "http://h/page.htm", true, counter).end,
              FormRequestEnd::Busy);
    EXPECT_EQ(counter, 7);
}

TEST(FormRequest, AnActionThatCannotBeSentIsRefusedWithItsReason)
{
    auto page = FormPage("<form action=\"-x://h/a.cgi\"><input name=q></form>");
    std::uint16_t counter = 0;
    const FormRequestPlan plan = PlanFormRequest(*page->m_firstForm, "q=1", "http://h/p.htm", false, counter);
    EXPECT_EQ(plan.end, FormRequestEnd::Refused);
    EXPECT_FALSE(plan.refusal.empty());
    EXPECT_EQ(counter, 0);
}

TEST(AnswerNames, CountersNumberTheirFilesAndWrapAt16Bits)
{
    std::uint16_t forms = 65535;
    EXPECT_EQ(NextFormResultName(forms), "post65535.htm");
    EXPECT_EQ(NextFormResultName(forms), "post0.htm");
    std::uint16_t maps = 0;
    EXPECT_EQ(NextImageMapAnswerName(maps), "imap0.htm");
    EXPECT_EQ(NextImageMapAnswerName(maps), "imap1.htm");
    EXPECT_EQ(ServerMapAddress("http://h/map.cgi", 5, 7), "http://h/map.cgi?5,7");
    EXPECT_EQ(ServerMapAddress("http://h/map.cgi", -3, 0), "http://h/map.cgi?-3,0");
}

} // namespace
