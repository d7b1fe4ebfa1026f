#include "userconfig/user_config_v2.h"

namespace paramtrans {

UserConfigV2 parseUserConfigV2(const Json& document) {
    (void)document;
    return UserConfigV2{};
}

}  // namespace paramtrans
