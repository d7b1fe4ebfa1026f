// Ends the accessors of "transform/row_macros.h" after a table.
#undef PARAMTRANS_SWITCH
#undef PARAMTRANS_NODE
#undef PARAMTRANS_FIELD
#undef PARAMTRANS_CRITERION
#undef PARAMTRANS_FIRST_GROUP
