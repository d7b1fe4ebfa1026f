// Orders the per-rank items of a user parameter document: "Cosmetic" first,
// then "Default", then "Critical". Nothing in the transform calls it.
#pragma once

#include "common/json_file.h"

namespace paramtrans {

// Sorts, in place, every array reached through object members by the "Rank"
// of its items; items without a known rank keep their places, and arrays
// inside array items are left alone. A "Rank" that is not a string raises the
// JSON library's type error, the exchanges made before it kept.
void sortArraysByRank(Json& value);

}  // namespace paramtrans
