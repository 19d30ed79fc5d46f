// Text forms of the lines: settings strings, the ports file, command splitting,
// and the termios record the settings turn into.
#include <gtest/gtest.h>

#include "ulvport/core/line/CommandSplit.h"
#include "ulvport/core/line/LineSettings.h"
#include "ulvport/core/line/PortsFile.h"
#include "ulvport/core/line/TermiosMapping.h"

using namespace ulvport;

TEST(LineSettingsText, ParsesAndFormats)
{
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"9600,n,8,1", "9600,n,8,1"},   {"19200,E,7,1", "19200,e,7,1"},
        {"default,o,7,2", "2400,o,7,2"}, {"default", "2400,n,8,1"},
        {"57600", "57600,n,8,1"},        {" 38400 , m , 8 , 1 ", "38400,m,8,1"},
        {"300,x,8,1", nullptr},          {"abc,n,8,1", nullptr},
        {"9600,n,9,1", nullptr},         {"9600,n,8,3", nullptr},
        {"9600,n,8,1,1", nullptr},       {"", nullptr},
    };
    LineSettings current;
    current.speed = 2400;
    for (const Case& c : cases) {
        std::optional<LineSettings> parsed = ParseLineSettings(c.text, current);
        if (!c.expected)
            EXPECT_FALSE(parsed) << c.text;
        else {
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_EQ(FormatLineSettings(*parsed), c.expected) << c.text;
        }
    }
    EXPECT_EQ(FormatLineSettings(LineSettings{}), "9600,n,8,1");
}

TEST(LineSettingsText, OddSpeedsGoToTheNearestRate)
{
    EXPECT_EQ(NearestStandardSpeed(56000), 57600);
    EXPECT_EQ(NearestStandardSpeed(128000), 115200);
    EXPECT_EQ(NearestStandardSpeed(9600), 9600);
    EXPECT_EQ(NearestStandardSpeed(19000), 19200);
}

TEST(LineSettingsText, CharactersASecondCountStartParityAndStopBits)
{
    struct Case { const char* text; int expected; };
    const Case cases[] = {{"9600,n,8,1", 960}, {"2400,e,7,1", 240}, {"300,n,8,2", 27}, {"57600,o,8,1", 5236}};
    for (const Case& c : cases)
        EXPECT_EQ(CharactersPerSecond(*ParseLineSettings(c.text, LineSettings{})), c.expected) << c.text;
}

TEST(TermiosMappingTest, FramingAndHandshake)
{
    termios tio{};
    MakeRawTermios(tio);
    LineSettings settings{19200, 'e', 7, 2};
    ApplyFraming(tio, settings);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_TRUE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & PARODD);
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));

    ApplyFraming(tio, LineSettings{56000, 'o', 8, 1});
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(tio.c_cflag & PARODD);
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B57600));

    ApplyFraming(tio, LineSettings{9600, 'n', 8, 1});
    EXPECT_FALSE(tio.c_cflag & PARENB);

    struct Case { Handshake handshake; bool software; bool hardware; };
    for (Case c : {Case{Handshake::None, false, false}, Case{Handshake::XonXoff, true, false},
                   Case{Handshake::Hardware, false, true}, Case{Handshake::Both, true, true}}) {
        ApplyHandshake(tio, c.handshake);
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.software);
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.software);
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.hardware);
    }
}

TEST(PortsFileTest, EntriesDefaultsAndBadLines)
{
    const std::string text =
        "com2 /dev/ttyUSB0\n"
        "COM3   tcp:127.0.0.1:2323\r\n"
        "com4 exec:ssh me@shell.example.org\n"
        "com5 tcp:nohost\n"          // no port: ignored
        "com6 tcp:host:99999\n"      // port out of range: ignored
        "com7 exec:\n"               // nothing to run: ignored
        "garbage line\n"
        "com0 /dev/null\n"
        "com1\n"
        "com8 relative/path\n";
    LineAddress two = LineAddressForPortFromText(text, 2);
    EXPECT_EQ(two.kind, LineAddress::Kind::Device);
    EXPECT_EQ(two.path, "/dev/ttyUSB0");
    LineAddress three = LineAddressForPortFromText(text, 3);
    EXPECT_EQ(three.kind, LineAddress::Kind::Tcp);
    EXPECT_EQ(three.host, "127.0.0.1");
    EXPECT_EQ(three.port, "2323");
    LineAddress four = LineAddressForPortFromText(text, 4);
    EXPECT_EQ(four.kind, LineAddress::Kind::Exec);
    EXPECT_EQ(four.command, "ssh me@shell.example.org");
    for (int port : {1, 5, 6, 7, 8, 9}) {
        LineAddress address = LineAddressForPortFromText(text, port);
        EXPECT_EQ(address.kind, LineAddress::Kind::Device) << port;
        EXPECT_EQ(address.path, "/dev/ttyS" + std::to_string(port - 1)) << port;
    }
    EXPECT_EQ(LineAddressForPort("/nonexistent/ports", 2).path, "/dev/ttyS1");
}

TEST(CommandSplitTest, WordsAndQuotes)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(*SplitCommandLine("ssh me@host"), (Words{"ssh", "me@host"}));
    EXPECT_EQ(*SplitCommandLine("  sz   \"my file.txt\"  x"), (Words{"sz", "my file.txt", "x"}));
    EXPECT_EQ(*SplitCommandLine("echo a\"b c\"d"), (Words{"echo", "ab cd"}));
    EXPECT_EQ(*SplitCommandLine("say \"q\\\"x\\\\\""), (Words{"say", "q\"x\\"}));
    EXPECT_EQ(*SplitCommandLine("echo $HOME;rm `x`"), (Words{"echo", "$HOME;rm", "`x`"}));
    EXPECT_EQ(*SplitCommandLine("e \"\""), (Words{"e", ""}));
    EXPECT_FALSE(SplitCommandLine("echo \"open"));
    EXPECT_FALSE(SplitCommandLine("   "));
}
