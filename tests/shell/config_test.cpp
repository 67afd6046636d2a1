#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/io_result.h"
#include "shell/config.h"
#include "shell/shell_session.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += char(v);
    return s;
}

// A text field takes 80 bytes: a length byte, up to 79 characters, and zeros to the end. MATERIAL
// gives the byte 8, eight letters and 71 zeros. The text must not exceed 79 characters, or replace
// would make the field longer than 80.
std::string TextField(const std::string& text) {
    std::string s(80, '\0');
    s[0] = char(text.size());
    s.replace(1, text.size(), text);
    return s;
}

TEST(ConfigRecordBytes, DefaultsAreLaidOutLittleEndian) {
    std::string b = EncodeConfig(DefaultConfig("/opt/tavro/"));
    ASSERT_EQ(b.size(), 336u);
    // As a double, 25 is 0x4039000000000000, stored lowest byte first. The sign bit turns the last
    // byte from 0x40 into 0xC0.
    const std::string minus25 = Bytes({0, 0, 0, 0, 0, 0, 0x39, 0xC0});
    const std::string plus25 = Bytes({0, 0, 0, 0, 0, 0, 0x39, 0x40});
    const std::string zero(8, '\0');
    // The fields adjoin without padding: five 4-byte integers up to offset 20, three text fields
    // up to 260, nine doubles up to 332 and four flag bytes up to 336.
    struct Field {
        size_t offset;
        std::string bytes;
    } fields[] = {
        {0, Bytes({0, 0, 0, 0})},                    // card: detect
        {4, Bytes({1, 0, 0, 0})},                    // printer
        {8, Bytes({1, 0, 0, 0})},                    // printer mode
        {12, Bytes({1, 0, 0, 0})},                   // orientation
        {16, Bytes({1, 0, 0, 0})},                   // port
        {20, TextField("/opt/tavro/")},
        {100, TextField("MATERIAL")},
        {180, TextField("GEOMETRY")},
        {260, minus25 + minus25 + minus25},
        {284, plus25 + plus25 + plus25},
        {308, zero + zero + zero},
        {332, Bytes({0, 1, 0, 1})},                  // auto fit, auto I.D., auto info, load I.D.
    };
    for (const Field& f : fields)
        EXPECT_EQ(b.substr(f.offset, f.bytes.size()), f.bytes) << "offset " << f.offset;
}

TEST(ConfigRecordBytes, RoundTripKeepsEveryField) {
    ConfigRecord r;
    r.card = 9;
    r.printer = 12;
    r.printerMode = 2;
    r.orientation = 2;
    r.port = 5;
    // 79 characters is the most a text field can hold.
    r.fileDirectory = std::string(79, 'd');
    r.materialName = "STEEL";
    r.geometryName = "SECTIONS";
    for (int i = 0; i < 3; ++i) {
        r.viewMin[i] = -1.5 - i;
        // Values this large would overflow a float, so the limits must travel as full doubles.
        r.viewMax[i] = 1e300 * (i + 1) / 3;
        r.viewAngles[i] = -35.264 * i;
    }
    r.autoFit = true;
    r.autoId = false;
    r.autoInfo = true;
    r.loadId = false;
    ConfigRecord back;
    ASSERT_TRUE(DecodeConfig(EncodeConfig(r), back));
    // Comparing the two images covers the encoded fields at once. A field that EncodeConfig left
    // out would be missing from both, which is why some are also checked directly below.
    EXPECT_EQ(EncodeConfig(back), EncodeConfig(r));
    EXPECT_EQ(back.fileDirectory, r.fileDirectory);
    EXPECT_EQ(back.card, 9);
    EXPECT_TRUE(back.autoFit);
    EXPECT_FALSE(back.loadId);
}

TEST(ConfigRecordBytes, DecodingSurvivesOddBytes) {
    ConfigRecord r;
    EXPECT_FALSE(DecodeConfig(std::string(335, '\0'), r));  // short record
    std::string b = EncodeConfig(DefaultConfig("/x/"));
    b[20] = char(200);   // length beyond the field: no directory at all, never a cut one
    b[100] = char(200);  // a name is cut, and then mended if it must be
    b[332] = char(7);    // any non-zero byte is true
    ASSERT_TRUE(DecodeConfig(b, r));
    EXPECT_TRUE(IsLongDirectoryMarker(r.fileDirectory));
    EXPECT_FALSE(ResolveLongDirectory(r, std::string(200, 'x') + "\n"));
    EXPECT_EQ(r.materialName.size(), 79u);
    EXPECT_TRUE(r.autoFit);
    // Text beyond a field's length is not significant.
    std::string c = EncodeConfig(DefaultConfig("/x/"));
    c[150] = 'Z';
    ASSERT_TRUE(DecodeConfig(c, r));
    EXPECT_EQ(r.materialName, "MATERIAL");
}

TEST(ConfigRecordBytes, NewConfigurationNamesNoDirectory) {
    std::string b = EncodeConfig(DefaultConfig());
    EXPECT_EQ(b.substr(20, 80), TextField(""));
    ConfigRecord r;
    ASSERT_TRUE(DecodeConfig(b, r));
    EXPECT_EQ(r.fileDirectory, "");  // the directory the program is started in
    EXPECT_EQ(LongDirectoryText(r), "");
}

// A directory longer than the record's field: the record holds a marker, the side
// file the whole directory, and the two come back only together.
TEST(ConfigRecordBytes, LongFileDirectoryRoundTripsThroughItsSideFile) {
    std::string dir = "/";
    while (dir.size() < 300) dir += "models/bridge_deck_" + std::to_string(dir.size()) + "/";
    ConfigRecord r = DefaultConfig(dir);
    const std::string bytes = EncodeConfig(r), side = LongDirectoryText(r);
    ASSERT_EQ(bytes.size(), 336u);
    const std::string marker = LongDirectoryMarker(dir);
    EXPECT_LE(marker.size(), 79u);
    EXPECT_EQ(bytes.substr(20, 80), TextField(marker));
    EXPECT_EQ(side, dir + "\n");
    ConfigRecord back;
    ASSERT_TRUE(DecodeConfig(bytes, back));
    EXPECT_EQ(back.fileDirectory, marker);
    EXPECT_TRUE(ResolveLongDirectory(back, side));
    EXPECT_EQ(back.fileDirectory, dir);
    EXPECT_EQ(EncodeConfig(back), bytes);

    // A side file that is not this record's leaves the marker: no directory is taken.
    std::string other = dir;
    other.back() = 'X';
    const std::string mismatched[] = {other + "/\n", "", dir, dir + "\n\n", dir + "\r\n",
                                      dir.substr(0, 100) + std::string(1, '\0') + dir.substr(101) + "\n",
                                      "/short/\n", std::string(5000, '/') + "\n"};
    for (const std::string& m : mismatched) {
        ConfigRecord again;
        ASSERT_TRUE(DecodeConfig(bytes, again));
        EXPECT_FALSE(ResolveLongDirectory(again, m)) << m.size();
        EXPECT_EQ(again.fileDirectory, marker);
    }

    // A directory the record holds itself needs no side file, and ignores one.
    ConfigRecord fits = DefaultConfig("/" + std::string(77, 'd') + "/");
    EXPECT_EQ(LongDirectoryText(fits), "");
    EXPECT_EQ(EncodeConfig(fits).substr(20, 80), TextField(fits.fileDirectory));
    EXPECT_TRUE(ResolveLongDirectory(fits, side));
    EXPECT_EQ(fits.fileDirectory, "/" + std::string(77, 'd') + "/");
}

// Angles from -360 to 360 stay as they are. Larger ones lose whole turns and keep their sign: 725
// becomes 5 and -370 becomes -10, while 720 becomes 360, not 0. Infinity and NaN become 0. View
// limits that are not finite return to -25 or 25.
TEST(ConfigRecordBytes, DamagedViewFieldsAreMadeUsable) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double stored, angle;    // an angle as stored, as used
    } angles[] = {{30, 30}, {-360, -360}, {360, 360}, {725, 5}, {-370, -10}, {720, 360},
                  {-720, -360}, {1e15 + 5, 285}, {1e300, 360}, {inf, 0}, {nan, 0}};
    for (const Case& c : angles) {
        ConfigRecord r;
        r.viewAngles[1] = c.stored;
        r.viewMin[0] = nan;
        r.viewMax[2] = -inf;
        r.viewMin[1] = -1e300;  // odd but a number: kept
        MendViewFields(r);
        EXPECT_EQ(r.viewAngles[1], c.angle) << c.stored;
        EXPECT_EQ(r.viewMin[0], -25);
        EXPECT_EQ(r.viewMax[2], 25);
        EXPECT_EQ(r.viewMin[1], -1e300);
    }
}

// Names are used as the program directory's files: one that could not have been
// typed at the configuration screen takes its default.
TEST(ConfigRecordBytes, PropertyNamesThatCouldNotBeTypedTakeTheirDefaults) {
    // The kept names consist of letters in either case, digits, hyphens and underscores, with at
    // most a one-letter drive prefix: A:STEEL stays, AB:C does not. A dot is refused even in
    // MAT.PRO.
    struct Case {
        std::string stored;
        bool kept;
    } cases[] = {{"STEEL", true},        {"steel", true},        {"A:STEEL", true},     {"MY-MAT_2", true},
                 {"../../EVIL", false},  {"/etc/EVIL", false},   {"SUB/MAT", false},    {"..", false},
                 {".", false},           {"", false},            {"MAT.PRO", false},    {"TWO WORDS", false},
                 {"MAT\\X", false},      {"MAT*", false},        {"AB:C", false},       {"MAT\nX", false},
                 {"MAT\x7f", false},     {"\xe9T\xe9", false}};
    for (const Case& c : cases) {
        ConfigRecord r;
        r.materialName = c.stored;
        r.geometryName = c.stored;
        MendPropertyNames(r);
        EXPECT_EQ(r.materialName, c.kept ? c.stored : "MATERIAL") << c.stored;
        EXPECT_EQ(r.geometryName, c.kept ? c.stored : "GEOMETRY") << c.stored;
    }
}

// The record and its side file are written and read as a pair in the program
// directory; a side file that cannot be replaced keeps the old record too.
TEST(ConfigFile, LongDirectoryIsWrittenAndReadWithItsSideFile) {
    ResetShellSession();
    TempDir d{"config"};
    Shell().programDirectory = d.Dir();
    const std::string dir = "/" + std::string(120, 'm') + "/bridge/";
    Config() = DefaultConfig(dir);
    ASSERT_FALSE(WriteConfig().has_value());
    EXPECT_EQ(d.Get("TAVRO.DIR"), dir + "\n");
    Config() = ConfigRecord();
    ASSERT_FALSE(ReadConfig().has_value());
    EXPECT_EQ(Config().fileDirectory, dir);

    // A directory in the side file's place: the write fails, and neither file changes.
    const std::string record = d.Get("TAVRO.CFG");
    std::filesystem::remove(d / "TAVRO.DIR");
    std::filesystem::create_directory(d / "TAVRO.DIR");
    Config() = DefaultConfig(dir + "other/");
    FatalOutcome failed = WriteConfig();
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->text, "Cannot write default parameter!");
    EXPECT_EQ(d.Get("TAVRO.CFG"), record);
    for (const auto& e : std::filesystem::directory_iterator(d.path))
        EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
    std::filesystem::remove(d / "TAVRO.DIR");
    d.Put("TAVRO.DIR", dir + "\n");

    // A directory the record holds leaves no side file behind.
    Config() = DefaultConfig("/short/");
    ASSERT_FALSE(WriteConfig().has_value());
    EXPECT_FALSE(std::filesystem::exists(d / "TAVRO.DIR"));
    ASSERT_FALSE(ReadConfig().has_value());
    EXPECT_EQ(Config().fileDirectory, "/short/");
    ResetShellSession();
    IOResult();
}

}  // namespace
