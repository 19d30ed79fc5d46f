#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "retrieval/ui/CleanCacheDialog.h"
#include "tests/support/ScratchDir.h"

namespace {

void FillCacheWithFourPages(const testsupport::ScratchDir& cache)
{
    cache.Write("index",
                "http://h/a.htm html1.htm\n"
                "http://h/b.htm html2.htm\n"
                "http://h/c.htm html3.htm\n"
                "http://h/logo.gif logo.bmp\n");
    for (const char* name : {"html1.htm", "html2.htm", "html3.htm", "logo.bmp", "logo.gif"})
        cache.Write(name, "x");
}

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

} // namespace

TEST(CleanCacheDialog, CleanRemovesTheChosenEntriesAndTheirFilesKeepingTheOrder)
{
    testsupport::ScratchDir cache;
    FillCacheWithFourPages(cache);
    CleanCacheDialog dialog(cache.path());
    QListWidget* list = dialog.List();
    EXPECT_EQ(Rows(list), (QStringList{"http://h/a.htm", "http://h/b.htm", "http://h/c.htm", "http://h/logo.gif"}));

    dialog.findChild<QPushButton*>("button124")->click();
    EXPECT_EQ(list->count(), 4) << "nothing chosen, nothing cleaned";

    list->item(0)->setSelected(true);
    list->item(3)->setSelected(true);
    dialog.findChild<QPushButton*>("button124")->click();
    EXPECT_EQ(Rows(list), (QStringList{"http://h/b.htm", "http://h/c.htm"}));
    EXPECT_EQ(cache.Read("index"), "http://h/b.htm html2.htm\nhttp://h/c.htm html3.htm\n");
    EXPECT_FALSE(cache.Has("html1.htm"));
    EXPECT_FALSE(cache.Has("logo.bmp"));
    EXPECT_TRUE(cache.Has("html2.htm"));
    EXPECT_TRUE(cache.Has("html3.htm"));
    EXPECT_FALSE(cache.Has("index.tmp"));
}

TEST(CleanCacheDialog, CleanAllEmptiesTheListTheIndexAndThePictures)
{
    testsupport::ScratchDir cache;
    FillCacheWithFourPages(cache);
    CleanCacheDialog dialog(cache.path());
    dialog.findChild<QPushButton*>("button125")->click();
    EXPECT_EQ(dialog.List()->count(), 0);
    for (const char* name : {"index", "html1.htm", "html2.htm", "html3.htm", "logo.bmp", "logo.gif"})
        EXPECT_FALSE(cache.Has(name)) << name;
}
