/*
 * Supplies the default server address as one string built on first use.
 */
#include "core/config/ServerAddress.h"

namespace zv {

const std::string& ServerAddress::defaultAddress() {
    static const std::string address = "api.zevolant.example";
    return address;
}

}  // namespace zv
