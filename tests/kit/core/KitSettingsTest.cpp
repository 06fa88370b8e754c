// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/core/KitSettings.h"

#include <gtest/gtest.h>
#include <string>

namespace pelmora {
namespace {

// Writes kit settings out as text and parses them back, then feeds the parser a sparse file and a
// table of bad ones. KitFileText turns a KitSettings into lines, and ParseKitFile answers with a
// variant that holds either a KitSettings or a KitFileError. A good file is compared as a whole
// object, so a field lost on the way shows up, and a bad one by its exact message.
TEST(KitSettingsTest, EverySettingComesBackFromItsFile) {
    KitSettings kit;
    kit.Ppi = {true, 0x20};
    kit.Timer = {true, 0x84};
    kit.TimerDivider = 3072;
    kit.Out0 = TimerOutput::Trap;
    kit.Keyboard = {true, 0xC0};
    kit.Segments = "~abcdefgp";
    kit.LedPort = 0x21;
    kit.SwitchPort = 0x20;
    kit.TrafficPort = 0x22;
    kit.StepperPort = 0x22;
    // The highest bit that is accepted: the setting names the lowest of four, so 4 takes bits 4 to
    // 7.
    kit.StepperBit = 4;
    kit.DacPort = 0x01;
    // The last port that fits: six digits from FA take FA to FF, while FB is refused in the table
    // of bad files.
    kit.DigitPort = 0xFA;
    kit.KeypadPort = 0x10;
    const std::string text = KitFileText(kit);
    const auto back = ParseKitFile(text);
    ASSERT_TRUE(std::holds_alternative<KitSettings>(back)) << text;
    EXPECT_EQ(std::get<KitSettings>(back), kit);
    // Ports are written in hex but the divider in decimal: 0x84 becomes 84 and 3072 stays 3072.
    EXPECT_NE(text.find("8253 84 divider 3072 out0 trap\n"), std::string::npos) << text;
}

TEST(KitSettingsTest, ALineMissingIsItsDefaultAndAChipWithoutOneIsOff) {
    // Both lines end in CRLF and carry a # comment, one on a line of its own and one after a
    // value. Neither may disturb the port, which is read as hex.
    const auto kit = ParseKitFile("# only the LEDs moved\r\nleds 90  # on the left\r\n");
    ASSERT_TRUE(std::holds_alternative<KitSettings>(kit));
    KitSettings expected;
    expected.LedPort = 0x90;
    EXPECT_EQ(std::get<KitSettings>(kit), expected);
    EXPECT_FALSE(std::get<KitSettings>(kit).Ppi.On);
}

// A file that is not a kit is refused whole, with the line and the reason.
TEST(KitSettingsTest, GarbledFilesAreRefusedWithTheirLine) {
    const struct {
        std::string Text;
        std::string Message;
    } rows[] = {
        {"leds 81\nlamps 3\n", "line 2: unknown setting 'lamps'"},
        {"leds 100\n", "line 1: expected leds and a port from 00 to FF"},
        {"leds\n", "line 1: expected leds and a port from 00 to FF"},
        {"leds 81 82\n", "line 1: expected leds and a port from 00 to FF"},
        {"leds 81\nleds 82\n", "line 2: 'leds' is given twice"},
        {"8255 -1\n", "line 1: expected 8255 and a base port from 00 to FF"},
        {"8253 84 divider 0\n", "line 1: the divider must be 1 to 65535"},
        {"8253 84 divider 65536\n", "line 1: the divider must be 1 to 65535"},
        {"8253 84 out0 intr\n", "line 1: out0 must be none, rst7.5 or trap"},
        {"8253 84 speed 2\n", "line 1: expected divider or out0, not 'speed'"},
        {"8253 84 divider\n", "line 1: expected 8253 BASE [divider N] [out0 none|rst7.5|trap]"},
        {"stepper 82 5\n",
         "line 1: expected stepper PORT BIT, the bit 0 to 4 (the lowest of four)"},
        {"digits FB\n", "line 1: the six digits from port FB run past FF"},
        {"segments pgfedcbx\n",
         "line 1: expected segments and a segment map: pgfedcba, common-anode, abcdefgp, or "
         "eight letters of abcdefgp and - for bits 7 to 0 (~ in front for active low)"},
        {std::string("leds 8\x01\n"), "line 1: a character that no kit setting holds"},
        {"\xEF\xBB\xBFleds 81\n", "line 1: a character that no kit setting holds"},
        {std::string(MaxKitFileBytes + 1, '#'), "the file is larger than a kit file can be"},
    };
    for (const auto& row : rows) {
        const auto parsed = ParseKitFile(row.Text);
        ASSERT_TRUE(std::holds_alternative<KitFileError>(parsed)) << row.Text;
        EXPECT_EQ(std::get<KitFileError>(parsed).Message, row.Message) << row.Text;
    }
}

} // namespace
} // namespace pelmora
