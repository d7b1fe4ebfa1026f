// The sections both settings documents hold key for key. The two documents
// keep their own types (their defaults differ), so each table is written once
// for any section type with these members.
#pragma once

#include "settings/field_table.h"

namespace paramtrans {

// One key a line, as in every table.
// clang-format off

template <class Section>
constexpr Field<Section> kOnlinePanelInfoFields[] = {
    {"conductorThresh", Kind::Double, &Section::conductorThresh},
    {"laminateThresh", Kind::Double, &Section::laminateThresh},
};

template <class Section>
constexpr Field<Section> kGlobalSettingsFields[] = {
    {"winBorder", Kind::Integer, &Section::winBorder},
    {"border", Kind::Integer, &Section::border},
};

template <class Section>
constexpr Field<Section> kRegistrationFields[] = {
    {"refScale", Kind::Float, &Section::refScale},
    {"matchScale", Kind::Integer, &Section::matchScale},
    {"uniqueThresh", Kind::Double, &Section::uniqueThresh},
    {"mismatchThresh", Kind::Double, &Section::mismatchThresh},
    {"erodeKernel", Kind::Size, &Section::erodeKernel},
    {"offsetThresh", Kind::Double, &Section::offsetThresh},
};

template <class Section>
constexpr Field<Section> kPOAFields[] = {
    {"searchSize", Kind::Float, &Section::searchSize},
    {"lengthWeight", Kind::Float, &Section::lengthWeight},
};
// clang-format on

}  // namespace paramtrans
