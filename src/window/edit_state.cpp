#include "window/edit_state.h"

EditorState editor;
EditState edit;
