/*
 * Holds the one editing state that the window code shares.
 */
#include "window/edit_state.h"

EditingState editing;
