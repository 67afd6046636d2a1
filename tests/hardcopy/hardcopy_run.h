#pragma once
// Hard copies of the bundled example made through the interactive program on
// the script backend, with the environment and limits a case needs.
#include <sys/resource.h>

#include <csignal>
#include <map>

#include "tests/modelutil/run_tavro.h"

struct HardCopyRun {
    TempDir dir;
    std::map<std::string, std::string> env;  // empty value: unset
    long fileSizeLimit = 0;                  // bytes a file may grow to; 0 none

    HardCopyRun() {
        for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L"})
            WriteFile(dir.path / f, ReadFile(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f));
    }
    fs::path Path(const std::string& name) const { return dir.path / name; }
    std::string Read(const std::string& name) const { return ReadFile(Path(name)); }

    // Opens the example's model utility and its VIEW menu, runs `keys` there and
    // leaves without saving. Returns the exit code.
    int Run(const std::string& keys) {
        const std::string script = "A C FRAME3D <Enter> M V " + keys + " Q Q N Q Q";
        fs::create_directories(dir.path / "snaps");
        const fs::path font = fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR";
        std::error_code ec;
        fs::copy_file(font, dir.path / "LITT.CHR", fs::copy_options::overwrite_existing, ec);
        WriteFile(dir.path / "script.txt", script);
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.path.c_str()) != 0) _exit(120);
            setenv("TAVRO_DISPLAY", "script", 1);
            setenv("TAVRO_SCRIPT", (dir.path / "script.txt").c_str(), 1);
            setenv("TAVRO_SNAPDIR", (dir.path / "snaps").c_str(), 1);
            setenv("TAVRO_HOME", (dir.path.string() + "/").c_str(), 1);
            unsetenv("TAVRO_MEMORY");
            unsetenv("TAVRO_DATA_DIRS");
            for (const std::string port : {"LPT1", "LPT2", "COM1", "COM2"})  // never a real spooler
                setenv(("TAVRO_" + port).c_str(), (dir.path / (port + ".PRN")).c_str(), 1);
            for (const auto& [k, v] : env) {
                if (v.empty() && k != "TAVRO_DATA_DIRS") unsetenv(k.c_str());
                else setenv(k.c_str(), v.c_str(), 1);
            }
            if (!freopen("/dev/null", "r", stdin) || !freopen((dir.path / "stdout.txt").c_str(), "w", stdout)) _exit(122);
            if (fileSizeLimit > 0) {
                signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
                rlimit r{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &r);
            }
            const std::string exe = std::string(TAVRO_TEST_BIN_DIR) + "/tavro";
            execl(exe.c_str(), exe.c_str(), "M=N", (char*)nullptr);
            _exit(121);
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// The answers of one hard copy: printer, mode, port, orientation (empty: the
// default), then Size, form feed and the file name.
inline std::string HardCopyKeys(int printer, int mode, int port, int orientation, const std::string& file,
                                const std::string& size = "", const std::string& formFeed = "") {
    auto answer = [](const std::string& s) { return s.empty() ? std::string("<Enter> ") : s + " <Enter> "; };
    std::string keys = "H " + answer(std::to_string(printer)) + answer(std::to_string(mode)) +
                       answer(std::to_string(port)) + answer(std::to_string(orientation)) + answer(size) +
                       (formFeed.empty() ? "<Enter> " : formFeed + " ");
    if (port == 5 || printer == 12) keys += answer(file);
    return keys;
}
