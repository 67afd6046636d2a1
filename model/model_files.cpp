#include "model/model_files.h"

ModelFamily& CurrentFamily() {
    static ModelFamily family;
    return family;
}
