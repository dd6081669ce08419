/*
 * Makes the single configuration on first use; later calls share it.
 */
#include "core/Config.h"

namespace zv {

Config* Config::getInstance() {
    static Config instance;
    return &instance;
}

}  // namespace zv
