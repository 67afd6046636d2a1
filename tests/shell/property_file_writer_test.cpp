// The property file writer: its line layout, what it leaves out, and a failed write.
#include "shell/property_file_writer.h"

#include "tests/model/model_fixture.h"
#include "tests/platform/file_size_limit.h"

namespace {

using PropertyWriterTest = ModelTest;

// These two-line heads, with CR LF line ends, serve both as the expected start of the writer's
// output and as the start of files that the tests write for the reader.
const std::string MaterialHead =
    "3D Beam Element Material Property Table\r\n"
    "Mat.No.: Young's Modulus  Poisson's Ratio  Thermal Coeff.   Density     Comment\r\n";
const std::string GeometryHead =
    "3D Beam Cross Section Geometry Property Table\r\n"
    "Geo.No.: X-Area      J-Inertia   YY-Inertia  ZZ-Inertia  Y-Recovery  Z-Recovery  T-Recovery  Comment\r\n";

// The expected text fixes the columns exactly: entry numbers are right-aligned in four places, and
// values have four decimals and a two-digit exponent. The tables must be read first, because
// PropertyFileText formats what they hold.
TEST_F(PropertyWriterTest, DefaultTablesInTheWritersLayout) {
    PutDefaultProperties();
    ASSERT_TRUE(ReadMaterialTable(false).Ok());
    ASSERT_TRUE(ReadGeometryTable(false).Ok());
    EXPECT_EQ(PropertyFileText(PropertyKind::Material),
              MaterialHead +
                  "   1     2.9000E+07       2.9000E-01       6.5000E-06       2.8299E-01  Steel\r\n"
                  "   2     1.0000E+07       3.3000E-01       1.3000E-05       1.0000E-01  Aluminum\r\n"
                  "   3     1.4500E+07       3.5000E-01       1.0000E-05       3.1000E-01  Brass\r\n"
                  "   4     1.6000E+07       3.4000E-01       5.0000E-06       1.6000E-01  Titanium\r\n"
                  "   5     3.5000E+06       1.5000E-01       6.0000E-06       8.3000E-02  Concrete\r\n");
    std::string geometry = PropertyFileText(PropertyKind::Geometry);
    EXPECT_EQ(geometry.substr(0, GeometryHead.size()), GeometryHead);
    // Only the first geometry entry is compared in full, directly after the head.
    const std::string first =
        "   1     4.9400E-01  1.7470E-01  8.7000E-02  8.7000E-02  5.0000E-01  5.0000E-01  "
        "5.0000E-01  1 inch pipe\r\n";
    EXPECT_EQ(geometry.substr(GeometryHead.size(), first.size()), first);
}

// Entry 7 has a Poisson's ratio of 0 and does not reach the written file, while entry 9 stays
// although its modulus is negative. So zero marks an entry as undefined, not a value below zero.
// In the output the minus sign takes one of the padding blanks, which keeps the columns aligned.
TEST_F(PropertyWriterTest, OnlyDefinedEntriesAreWrittenAndReadBackAlike) {
    WriteText(CurrentPropertyFiles().materialPath,
              MaterialHead + " 9 -1.5 0.3 1E-5 7.85E-3 negative but defined\r\n"
                             " 7 2E5 0 1 1 zero Poisson\r\n"
                             " 255 1 1 1 1 last\r\n");
    ASSERT_TRUE(ReadMaterialTable(false).Ok());
    ASSERT_TRUE(WritePropertyFile(PropertyKind::Material).Ok());
    EXPECT_EQ(ReadText(CurrentPropertyFiles().materialPath),
              MaterialHead +
                  "   9    -1.5000E+00       3.0000E-01       1.0000E-05       7.8500E-03  negative but defined\r\n"
                  " 255     1.0000E+00       1.0000E+00       1.0000E+00       1.0000E+00  last\r\n");
    // The text is taken before the file is read again, so the comparison shows that a write and a
    // read change nothing the writer prints.
    std::string written = PropertyFileText(PropertyKind::Material);
    ASSERT_TRUE(ReadMaterialTable(true).Ok());
    EXPECT_EQ(PropertyFileText(PropertyKind::Material), written);
}

// Comments up to the full 30 characters survive writing and reading again.
TEST_F(PropertyWriterTest, CommentsOfEveryLengthReadBackWhole) {
    const std::string full = "Thirty characters of a comment";
    // 28 to 30 approach the limit of 30, where a comment cut one character short would show. None
    // of these lengths ends the comment in a blank, as 7 would.
    for (size_t length : {1u, 28u, 29u, 30u}) {
        // The previous pass wrote its own geometry file, so each pass starts again from the
        // defaults.
        PutDefaultProperties();
        ASSERT_TRUE(ReadGeometryTable(false).Ok());
        SetEntryComment(PropertyKind::Geometry, 1, full.substr(0, length));
        ASSERT_TRUE(WritePropertyFile(PropertyKind::Geometry).Ok());
        ASSERT_TRUE(ReadGeometryTable(true).Ok());
        EXPECT_EQ(EntryComment(PropertyKind::Geometry, 1), full.substr(0, length)) << length;
    }
}

TEST_F(PropertyWriterTest, AFailedWriteLeavesTheOldFile) {
    PutDefaultProperties();
    ASSERT_TRUE(ReadMaterialTable(false).Ok());
    // A directory under the target's name cannot be opened as a file for writing, and it must
    // still be there afterwards.
    std::filesystem::create_directories(dir + "DIR.PRO");
    CurrentPropertyFiles().materialPath = dir + "DIR.PRO";
    EXPECT_EQ(FailureText(WritePropertyFile(PropertyKind::Material)), "File access denied");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "DIR.PRO"));
    // A device is no property file: it is refused, never written.
    CurrentPropertyFiles().materialPath = "/dev/full";
    // On Linux /dev/full can be opened but fails on writing with a full disk. Getting the access
    // error instead of "Disk write error" shows that the writer refuses the device before it
    // writes.
    EXPECT_EQ(FailureText(WritePropertyFile(PropertyKind::Material)), "File access denied");
    // A disk that fills up: the failure comes back, nothing is claimed written.
    WriteText(dir + "FULL.PRO", "old");
    CurrentPropertyFiles().materialPath = dir + "FULL.PRO";
    {
        // The two head lines alone are longer than 64 bytes, so the write cannot finish. The inner
        // block ends the limit's lifetime before the file is read back.
        FileSizeLimit limit(64);
        EXPECT_EQ(FailureText(WritePropertyFile(PropertyKind::Material)), "Disk write error");
    }
    // A writer that emptied the target before the new text was complete would fail here.
    EXPECT_EQ(ReadText(dir + "FULL.PRO"), "old");
}

}  // namespace
