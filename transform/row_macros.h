// The accessors the mapping tables are written with, so each row can be
// checked against the layout and the settings line by line. `MappedConfig`
// is the layout struct of the file that includes this. No include guard: a
// table includes this before it and "transform/row_macros_end.h" after it.

// clang-format off
// The "Enable" of the entry at path of the user file.
#define PARAMTRANS_SWITCH(path) +[](const MappedConfig& c) { return c.path.enable; }
// The node at path of the user file.
#define PARAMTRANS_NODE(path) +[](const MappedConfig& c) -> const ConfigNodePtr& { return c.path; }
// A field of the inspect settings.
#define PARAMTRANS_FIELD(path) +[](InspectSettings& s) -> auto& { return s.path; }
// A field of the criterion of a rank.
#define PARAMTRANS_CRITERION(detector, path) \
    +[](InspectSettings& s, int r) -> auto& { return s.detector.criterions[r].path; }
// A field of the first group of a criterion's list, the list cut or grown to
// exactly that one group first.
#define PARAMTRANS_FIRST_GROUP(detector, list, field) \
    +[](InspectSettings& s, int r) -> auto& { return onlyFirstGroup(s.detector.criterions[r].list).field; }
// clang-format on
