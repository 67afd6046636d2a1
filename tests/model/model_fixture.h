#pragma once
// Shared set-up of the model tests: a private directory, a backend that answers
// every key wait at once, the current model family and property files in that
// directory, and the error line as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/text_screen.h"
#include "tests/support/temp_dir.h"
#include "ui/console.h"

class QuietBackend : public Backend {
public:
    BackendKind Kind() const override { return BackendKind::Script; }
    void Present() override {}
    int ReadKey() override { return 13; }
    bool KeyPressed() override { return false; }
    void Tone(int, int) override {}
    void Delay(int) override {}
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string FixturePath(const std::string& name) {
    return std::string(TAVRO_TEST_FIXTURES) + "/model/" + name;
}

class ModelTest : public ::testing::Test {
protected:
    TempDir temp{"model"};
    std::string dir = temp.Dir();

    void SetUp() override {
        InstallBackend(std::make_unique<QuietBackend>());
        Clean();
        MemReset(64u << 20);
        CurrentPropertyFiles() = {dir + "MATERIAL.PRO", dir + "GEOMETRY.PRO"};
        SetFamily("CASE");
    }

    void TearDown() override {
        Clean();
    }

    static void Clean() {
        ReleaseAll();
        ReleaseMaterialTable();
        ReleaseGeometryTable();
        Model().title.clear();
        Model().loadCase = LoadSummary{};
        ClearFlags();
        IOResult();
        Screen().Clear();
    }

    // Points the current family at base in the test directory and looks the files up.
    void SetFamily(const std::string& base) {
        ModelFamily& f = CurrentFamily();
        f.modelPath = dir + base + ".Z3E";
        f.loadPath = dir + base + ".Z3L";
        f.outputPath = dir + base + ".Z3O";
        f.plotPath = dir + base + ".Z3P";
        Refresh();
    }

    void Refresh() {
        ModelFamily& f = CurrentFamily();
        f.modelExists = FileExistsAt(f.modelPath);
        f.loadExists = FileExistsAt(f.loadPath);
        f.outputExists = FileExistsAt(f.outputPath);
        f.plotExists = FileExistsAt(f.plotPath);
        IOResult();
    }

    void PutModel(const std::string& text) {
        WriteText(CurrentFamily().modelPath, text);
        Refresh();
    }
    void PutLoad(const std::string& text) {
        WriteText(CurrentFamily().loadPath, text);
        Refresh();
    }
    void PutDefaultProperties() {
        WriteText(CurrentPropertyFiles().materialPath, DefaultMaterialFileText());
        WriteText(CurrentPropertyFiles().geometryPath, DefaultGeometryFileText());
    }

    // Row 25 as the error display leaves it, trailing blanks removed.
    static std::string ErrorLine() {
        std::string row = Screen().RowText(25);
        return row.substr(0, row.find_last_not_of(' ') + 1);
    }
    // What the error line shows for a message: the text and the key prompt, cut at column 78.
    static std::string Shown(const std::string& message) {
        std::string row = (message + " . . . press any key").substr(0, 78);
        return row.substr(0, row.find_last_not_of(' ') + 1);
    }
};
