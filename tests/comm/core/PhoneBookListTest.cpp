// The phone book's file and list: reading, writing, Insert, Modify, Delete,
// renumbering and the dial rules of a line.

#include <gtest/gtest.h>

#include <sstream>

#include "comm/core/phonebook/PhoneBookList.h"
#include "ulvport/core/line/LineSettings.h"
#include "ulvport/core/line/TermiosMapping.h"

using namespace phonebook;

namespace {

std::string Entry(int position, const char* name, const char* phone, const char* baud = "default",
                  const char* framing = "8-N-1", const char* terminal = "VT100")
{
    return ComposeEntry(position, {name, phone, baud, framing, terminal});
}

std::string FileOf(std::initializer_list<std::string> lines)
{
    std::string file;
    for (const std::string& line : lines)
        file += line + "\n";
    return file;
}

std::vector<std::string> Positions(const PhoneBookList& list)
{
    std::vector<std::string> positions;
    for (const std::string& line : list.Lines())
        positions.push_back(line.substr(0, 3));
    return positions;
}

// An editor that writes an entry, or one that cancels.
EditLine Writes(const char* name, const char* phone)
{
    return [name, phone](std::string& line) {
        line = ComposeEntry(1, {name, phone, "default", "8-N-1", "VT100"});
        return true;
    };
}
const EditLine kCancels = [](std::string&) { return false; };

PhoneBookList ThreeEntries()
{
    return PhoneBookList::FromFile(
        FileOf({Entry(1, "Alpha", "555-0100"), Entry(2, "Beta", "555-0101"), Entry(3, "Gamma", "555-0102")}));
}

TEST(PhoneBookEntry, LinesHaveTheirFixedColumns)
{
    EXPECT_EQ(EmptyLine(3), ".3.                                       default   8-N-1     VT100");
    EXPECT_EQ(EmptyLine(3).size(), 67u);
    EXPECT_EQ(EmptyLine(12).substr(0, 4), "12. ");
    const std::string line = Entry(7, "Shell account", "555-0100", "19200", "7-E-1", "ANSI");
    EXPECT_EQ(line.size(), 72u);
    EXPECT_EQ(line.substr(0, 21), ".7. Shell account    ");
    EXPECT_EQ(line.substr(22, 9), "555-0100 ");
    EXPECT_EQ(line.substr(42, 5), "19200");
    EXPECT_EQ(line.substr(52, 5), "7-E-1");
    EXPECT_EQ(line.substr(62), "ANSI      ");
    const EntryFields fields = SplitEntry(line);
    EXPECT_EQ(fields.name, "Shell account");
    EXPECT_EQ(fields.phone, "555-0100");
    EXPECT_EQ(fields.framing, "7-E-1");
    EXPECT_EQ(fields.terminal, "ANSI");
}

TEST(PhoneBookList, ThreeEntriesShowNineEmptyLinesAndSaveTwelve)
{
    const PhoneBookList list = ThreeEntries();
    EXPECT_EQ(list.Used(), 3);
    ASSERT_EQ(list.Lines().size(), 12u);
    EXPECT_EQ(list.Lines()[3], EmptyLine(4));
    EXPECT_EQ(list.Lines()[11], EmptyLine(12));
    const std::string file = list.ToFile();
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 12);
    EXPECT_EQ(PhoneBookList::FromFile(file).Lines(), list.Lines());
}

TEST(PhoneBookList, DeletingTheFirstRenumbersAndKeepsTwelveLines)
{
    PhoneBookList list = ThreeEntries();
    list.Select(0);
    ASSERT_TRUE(list.Delete());
    EXPECT_EQ(list.Used(), 2);
    ASSERT_EQ(list.Lines().size(), 12u);
    EXPECT_EQ(list.Lines()[0].substr(0, 9), ".1. Beta ");
    EXPECT_EQ(list.Lines()[1].substr(0, 9), ".2. Gamma");
    EXPECT_EQ(list.Lines()[11], EmptyLine(12));
    EXPECT_EQ(list.Selected(), 0);
}

TEST(PhoneBookList, DeleteOnAnEmptyLineRemovesNothing)
{
    PhoneBookList list = ThreeEntries();
    list.Select(5);
    EXPECT_FALSE(list.Delete());
    EXPECT_EQ(list.Used(), 3);
}

TEST(PhoneBookList, InsertingBeforeEntryOneOfTwelveGivesThirteenLines)
{
    std::string file;
    for (int i = 1; i <= 12; ++i)
        file += Entry(i, ("Host " + std::to_string(i)).c_str(), "555-0100") + "\n";
    PhoneBookList list = PhoneBookList::FromFile(file);
    ASSERT_EQ(list.Used(), 12);
    list.Select(0);
    ASSERT_EQ(list.Insert(Writes("New", "555-0199")), EditResult::Changed);
    EXPECT_EQ(list.Used(), 13);
    ASSERT_EQ(list.Lines().size(), 13u);
    EXPECT_EQ(list.Lines()[0].substr(4, 3), "New");
    EXPECT_EQ(list.Lines()[1].substr(4, 6), "Host 1");
    std::vector<std::string> expected;
    for (int i = 1; i <= 13; ++i)
        expected.push_back(i < 10 ? "." + std::to_string(i) + "." : std::to_string(i) + ".");
    EXPECT_EQ(Positions(list), expected);
    EXPECT_EQ(list.Selected(), 0);
}

TEST(PhoneBookList, InsertBeforeAnEntryWithFewerThanTwelveKeepsTwelveLines)
{
    PhoneBookList list = ThreeEntries();
    list.Select(1);
    ASSERT_EQ(list.Insert(Writes("New", "555-0199")), EditResult::Changed);
    ASSERT_EQ(list.Lines().size(), 12u);
    EXPECT_EQ(list.Lines()[1].substr(0, 7), ".2. New");
    EXPECT_EQ(list.Lines()[2].substr(0, 8), ".3. Beta");
    EXPECT_EQ(list.Used(), 4);
}

TEST(PhoneBookList, CancelledEditsChangeNothing)
{
    PhoneBookList list = ThreeEntries();
    const std::vector<std::string> before = list.Lines();
    list.Select(1);
    EXPECT_EQ(list.Insert(kCancels), EditResult::Cancelled);
    EXPECT_EQ(list.Modify(kCancels), EditResult::Cancelled);
    list.Select(7);
    EXPECT_EQ(list.Modify(kCancels), EditResult::Cancelled);
    EXPECT_EQ(list.Lines(), before);
    EXPECT_EQ(list.Used(), 3);
}

TEST(PhoneBookList, ModifyOnAFreeLineWritesTheFirstFreeOne)
{
    PhoneBookList list = ThreeEntries();
    list.Select(9);
    ASSERT_EQ(list.Modify(Writes("Delta", "555-0103")), EditResult::Changed);
    EXPECT_EQ(list.Selected(), 3);
    EXPECT_EQ(list.Used(), 4);
    EXPECT_EQ(SplitEntry(list.Lines()[3]).name, "Delta");
}

TEST(PhoneBookList, FiftyEntriesRefuseAnotherAndLongLinesAreCut)
{
    std::string file;
    for (int i = 1; i <= 55; ++i)
        file += Entry(i, "Host", "555-0100") + std::string(i == 1 ? 200 : 0, 'x') + "\n";
    PhoneBookList list = PhoneBookList::FromFile(file);
    EXPECT_EQ(list.Used(), 50);
    EXPECT_EQ(list.Lines().size(), 50u);
    EXPECT_EQ(list.Lines()[0].size(), kMaxLineLength);
    list.Select(0);
    EXPECT_EQ(list.Insert(Writes("More", "1")), EditResult::Refused);
    EXPECT_EQ(list.Used(), 50);
}

TEST(PhoneBookList, ReadingSkipsEmptyLinesAndTakesCarriageReturns)
{
    const PhoneBookList list =
        PhoneBookList::FromFile("\r\n" + Entry(1, "A", "1") + "\r\n\r\n" + Entry(2, "B", "2") + "\r");
    EXPECT_EQ(list.Used(), 2);
    EXPECT_EQ(SplitEntry(list.Lines()[1]).name, "B");
}

TEST(PhoneBookEntry, DialRulesOfALine)
{
    EXPECT_EQ(DialNumber(Entry(1, "A", "555-0100,*70#")).value_or(""), "555-0100,*70#");
    EXPECT_FALSE(DialNumber(EmptyLine(1)));
    EXPECT_FALSE(DialNumber(".1. short"));
    EXPECT_EQ(LineSettingsText(Entry(1, "A", "1", "default", "7-E-1")), "default  ,E,7,1");
    EXPECT_EQ(LineSettingsText(Entry(1, "A", "1", "19200", "8-N-2")), "19200    ,N,8,2");
    EXPECT_TRUE(PhoneAcceptable("555-0100,*#"));
    EXPECT_FALSE(PhoneAcceptable("555 0100"));
    EXPECT_FALSE(PhoneAcceptable(""));
}


TEST(PhoneBookEntry, ASevenBitEvenParityEntryReachesTheSerialLineAsSuch)
{
    // Pseudo-terminals carry 8N1 only: the framing is checked where a serial
    // device would take it, in its termios record.
    ulvport::LineSettings current;
    current.speed = 19200;
    const auto parsed = ulvport::ParseLineSettings(LineSettingsText(Entry(1, "A", "1", "default", "7-E-1")), current);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->speed, 19200) << "default keeps the speed";
    EXPECT_EQ(parsed->parity, 'e');
    EXPECT_EQ(parsed->dataBits, 7);
    EXPECT_EQ(parsed->stopBits, 1);
    termios tio{};
    ulvport::MakeRawTermios(tio);
    ulvport::ApplyFraming(tio, *parsed);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_TRUE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & PARODD);
    EXPECT_FALSE(tio.c_cflag & CSTOPB);

    const auto twoStops = ulvport::ParseLineSettings(LineSettingsText(Entry(1, "A", "1", "38400", "8-O-2")), current);
    ASSERT_TRUE(twoStops);
    EXPECT_EQ(twoStops->speed, 38400);
    EXPECT_EQ(twoStops->parity, 'o');
    EXPECT_EQ(twoStops->stopBits, 2);
}

} // namespace
