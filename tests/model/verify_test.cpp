/*
 * Runs the complete verification over files made from short texts: the material and geometry
 * files, then the model, then the load case. ModelText and LoadText build sound files in which one
 * part can be replaced, so that a case contains the single fault it is meant to show. VerifyModel
 * stops at the first fault with its message and releases what it read. On success it releases the
 * model but keeps the property tables, and wipes its progress lines.
 */
#include "model/verify.h"
#include "model_fixture.h"

namespace {

using VerifyTest = ModelTest;

// Three nodes; element 1 a beam from node 1 to 2, element 2 a truss from 2 to 3,
// so node 3 carries no beam.
const char* const kNodes = "0 0 0\n10 0 0\n10 10 0\n";
const char* const kElements = "1 1 2 0 1 1\n0 2 3 0 2 2\n";

// The node and element counts are taken from the number of line ends, so replaced lines stay
// consistent with them: the default nodes give 3 N. The node difference is fixed at 2, which the
// elements passed in must not exceed unless that is the fault wanted.
std::string ModelText(const std::string& elements = kElements, const std::string& nodes = kNodes) {
    auto lines = [](const std::string& s) {
        long n = 0;
        for (char c : s) n += c == '\n';
        return std::to_string(n);
    };
    return "VERIFY\n\n" + lines(nodes) + " N\n" + lines(elements) + " E\n   2 D\n\nXYZ\n" + nodes + "\nTYPE\n" +
           elements + "\n";
}

// Sections in file order: temperature, trapezoid, uniform, constraint, spring, load,
// moment, displacement; count is what the section's count line says.
std::string LoadText(int section, int count, const std::string& lines, const std::string& acc = "0\n0\n0\n") {
    // The count lines have a different order from the sections: constraint, spring, temperature,
    // load, trapezoid, uniform, moment, displacement. The array gives the count line of each
    // section, so section 5, load, sets the fourth count.
    static const int countLine[8] = {2, 4, 5, 0, 1, 3, 6, 7};
    int counts[8] = {};
    // A section of -1 leaves all counts at zero, which gives an empty load case unless
    // accelerations are passed.
    if (section >= 0) counts[countLine[section]] = count;
    std::string text = "VERIFY\n\n";
    for (int c : counts) text += std::to_string(c) + "\n";
    text += acc;
    for (int s = 0; s < 8; ++s) text += "\nHEADING\n" + (s == section ? lines : "");
    return text + "\n";
}

struct Fault {
    const char* message;
    std::string model;
    std::string load;
    std::string material = "";  // replaces the default material file when set
    std::string geometry = "";
};

// Two heading lines to be skipped; they serve the geometry file as well as the material file.
const char* const kMatHead = "t\nh\n";

TEST_F(VerifyTest, EveryCheckStopsWithItsMessage) {
    const std::string okLoad = LoadText(5, 1, "2 5.0 1\n");
    const std::string m = ModelText();
    // Some values guard against shortcuts. Type 256 would turn into a valid 0 if cut to a byte,
    // and the product of 1e-200 and -1e-200 underflows to zero, so its sign says nothing.
    // Constraint counts add up digits: 12 means directions 1 and 2, so with the following 2 the
    // count is 3. Directions 1 to 3 are for loads and 4 to 6 for moments, and the latter need a
    // beam at the node, which node 3 lacks.
    const Fault faults[] = {
        {"Material number must be (1-255) ", m, okLoad, std::string(kMatHead) + "256 1 1 1 1\n"},
        {"Invalid specification of material property ", m, okLoad, std::string(kMatHead) + "1 2.9E7 0 1 1 x\n"},
        {"Geometry number must be (1-255) ", m, okLoad, "", std::string(kMatHead) + "0 0 0 0 0 0 0 0 none\n-4 1 1 1 1 1 1 1\n"},
        {"Invalid specification of geometry property ", m, okLoad, "", std::string(kMatHead) + "1 1 1 1 1 0 1 1\n"},
        {"Number of nodes is zero!", ModelText("", ""), okLoad},
        {"Maximum number of nodes is 600!", "T\n\n601\n1\n1\n", okLoad},
        {"Number of elements is zero!", ModelText(""), okLoad},
        {"Maximum number of elements is 600!", "T\n\n3\n601\n1\n", okLoad},
        {"Invalid maximum node difference!", "T\n\n3\n2\n0\n", okLoad},
        {"Ele. 2. Elememt type must be 0/truss or 1/beam!", ModelText("1 1 2 0 1 1\n2 2 3 0 1 1\n"), okLoad},
        {"Ele. 1. Elememt type must be 0/truss or 1/beam!", ModelText("256 1 2 0 1 1\n"), okLoad},
        {"Ele. 1. Material number must be (1-255)!", ModelText("1 1 2 0 0 1\n"), okLoad},
        {"Ele. 1. Material number must be (1-255)!", ModelText("1 1 2 0 256 1\n"), okLoad},
        {"Ele. 1. Geometry number must be (1-255)!", ModelText("1 1 2 0 1 300\n"), okLoad},
        {"Ele. 2. Invalid material specification (#9)! ", ModelText("1 1 2 0 1 1\n1 2 3 0 9 1\n"), okLoad},
        {"Ele. 1. Invalid geometry specification (#7)! ", ModelText("1 1 2 0 1 7\n"), okLoad},
        {"Ele. 3. Element length is zero! ", ModelText("1 1 2 0 1 1\n1 2 3 0 1 1\n1 3 4 0 1 1\n",
                                                       "0 0 0\n1 0 0\n2 0 0\n2 0 0\n"), okLoad},
        {"Empty load case! ", m, LoadText(-1, 0, "")},
        {"Ele. 1. Zero temperature! ", m, LoadText(0, 1, "1 0.0\n")},
        {"Ele. 1. Duplicate temperature! ", m, LoadText(0, 2, "1 5\n1 6\n")},
        {"Ele. 1. Zero trapezoid load! ", m, LoadText(1, 1, "1 0 0 0 0\n")},
        {"Ele. 1. Trapezoid loads must have the same sign! ", m, LoadText(1, 1, "1 2 -1 0 0\n")},
        {"Ele. 1. Trapezoid loads must have the same sign! ", m, LoadText(1, 1, "1 0 0 -3 3\n")},
        {"Ele. 1. Trapezoid loads must have the same sign! ", m, LoadText(1, 1, "1 1e-200 -1e-200 0 0\n")},
        {"Ele. 1. Duplicate trapezoid load! ", m, LoadText(1, 2, "1 1 1 0 0\n1 0 0 1 1\n")},
        {"Ele. 2. Trapezoid loads for beam elements only! ", m, LoadText(1, 1, "2 1 1 0 0\n")},
        {"Ele. 1. Zero global uniform load! ", m, LoadText(2, 1, "1 0 0 0\n")},
        {"Ele. 2. Duplicate global uniform load! ", m, LoadText(2, 2, "2 0 1 0\n2 1 0 0\n")},
        {"Node 1. Invalid constraint specification! ", m, LoadText(3, 1, "1 7\n")},
        {"Node 1. Duplicate constraint! ", m, LoadText(3, 3, "1 12\n1 2\n")},
        {"Node 3. RX,RY,RZ constraints are for beam elements only! ", m, LoadText(3, 2, "3 16\n")},
        {"Node 1. Zero spring! ", m, LoadText(4, 1, "1 0.0 1\n")},
        {"Node 1. Invalid spring specification! ", m, LoadText(4, 1, "1 5 7\n")},
        {"Node 1. Duplicate spring! ", m, LoadText(4, 2, "1 5 1\n1 6 1\n")},
        {"Node 3. RX,RY,RZ springs are for beam elements only! ", m, LoadText(4, 1, "3 5 4\n")},
        {"Node 2. Zero load! ", m, LoadText(5, 1, "2 0 1\n")},
        {"Node 2. Invalid load specification! ", m, LoadText(5, 1, "2 5 4\n")},
        {"Node 2. Duplicate load! ", m, LoadText(5, 2, "2 5 3\n2 -5 3\n")},
        {"Node 1. Zero moment! ", m, LoadText(6, 1, "1 0 4\n")},
        {"Node 1. Invalid moment specification! ", m, LoadText(6, 1, "1 5 3\n")},
        {"Node 1. Duplicate moment! ", m, LoadText(6, 2, "1 5 6\n1 5 6\n")},
        {"Node 3. Moments for beam elements only! ", m, LoadText(6, 1, "3 5 5\n")},
        {"Node 1. Zero displaced node! ", m, LoadText(7, 1, "1 0 1\n")},
        {"Node 1. Invalid displaced node specification! ", m, LoadText(7, 1, "1 0.1 0\n")},
        {"Node 1. Duplicate displaced node! ", m, LoadText(7, 2, "1 0.1 2\n1 0.2 2\n")},
        {"Node 3. RX,RY,RZ displaced node are for beam elements only! ", m, LoadText(7, 1, "3 0.1 6\n")},
    };
    for (const Fault& f : faults) {
        Clean();
        PutDefaultProperties();
        // The default files are already in place, so a case replaces just the file that carries
        // its fault.
        if (!f.material.empty()) WriteText(CurrentPropertyFiles().materialPath, f.material);
        if (!f.geometry.empty()) WriteText(CurrentPropertyFiles().geometryPath, f.geometry);
        PutModel(f.model);
        PutLoad(f.load);
        // Taken after Clean, when no records or tables are held, so the same figure afterwards
        // shows that nothing was kept.
        const size_t before = MemAvail();
        EXPECT_FALSE(ShowStatus(VerifyModel())) << f.message;
        EXPECT_EQ(ErrorLine(), Shown(f.message));
        EXPECT_TRUE(ErrorShown) << f.message;
        // Everything read has been released.
        EXPECT_EQ(Materials(), nullptr) << f.message;
        EXPECT_EQ(Geometries(), nullptr) << f.message;
        EXPECT_EQ(Model().nodes[1], nullptr) << f.message;
        EXPECT_EQ(MemAvail(), before) << f.message;
    }
}

TEST_F(VerifyTest, SoundModelPassesAndKeepsOnlyTheTables) {
    PutDefaultProperties();
    PutModel(ModelText());
    PutLoad(LoadText(-1, 0, "", "1\n-1\n0\n"));  // accelerations alone are a load case
    EXPECT_TRUE(ShowStatus(VerifyModel()));
    EXPECT_FALSE(ErrorShown);
    // The tables stay loaded for the caller after a success, in contrast to a failure, where they
    // are released too.
    ASSERT_NE(Materials(), nullptr);
    EXPECT_TRUE(GeometryDefined(5));
    EXPECT_EQ(Model().nodes[1], nullptr);
    EXPECT_EQ(Model().elements[1], nullptr);
    // Progress lines and error line share rows 16 to 25, and success leaves them blank.
    for (int row = 16; row <= 25; ++row) EXPECT_EQ(Screen().RowText(row), std::string(80, ' ')) << row;
}

TEST_F(VerifyTest, ProgressLinesStayOnAFailure) {
    PutDefaultProperties();
    PutModel(ModelText());
    // An empty load case is detected after all four files have been read, so the complete set of
    // progress lines is on the screen when the run stops.
    PutLoad(LoadText(-1, 0, ""));
    EXPECT_FALSE(ShowStatus(VerifyModel()));
    EXPECT_EQ(Screen().RowText(16).substr(0, 22), "    VERIFY MODEL . . .");
    EXPECT_EQ(Screen().RowText(19).substr(0, 31), "    Reading Material File . . .");
    EXPECT_EQ(Screen().RowText(20).substr(0, 31), "    Reading Geometry File . . .");
    EXPECT_EQ(Screen().RowText(22).substr(0, 33), "    Reading Beam Model File . . .");
    EXPECT_EQ(Screen().RowText(23).substr(0, 32), "    Reading Beam Load File . . .");
}

TEST_F(VerifyTest, MissingModelAndLoadFilesAreNoError) {
    PutDefaultProperties();
    // With neither a model nor a load file there is nothing to refuse; in particular, the empty
    // load case message does not appear.
    EXPECT_TRUE(ShowStatus(VerifyModel()));
    EXPECT_EQ(ErrorLine(), "");
    // A load file without its model: the analysis reports the missing model file
    // when it opens it, so its lines are no error here.
    for (const std::string& load : {LoadText(0, 1, "4 5\n"), LoadText(5, 1, "7 5 1\n")}) {
        // Clean empties memory but leaves the files on disk, so the property files written above
        // serve these runs too. Element 4 and node 7 in the load lines exist in no model.
        Clean();
        PutLoad(load);
        EXPECT_TRUE(ShowStatus(VerifyModel())) << ErrorLine();
        EXPECT_EQ(ErrorLine(), "");
    }
}

}  // namespace
