#include "userconfig/user_config_v1.h"

namespace paramtrans {

UserConfigV1 parseUserConfigV1(const Json& document) {
    (void)document;
    return UserConfigV1{};
}

}  // namespace paramtrans
