// TAVRO: the interactive pre-processor, analysis and post-processor.
#include "platform/backend.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    SetDefaultBackend(BackendKind::Window);
    return RunTavro(argc, argv);
}
