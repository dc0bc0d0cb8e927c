// The editor opened on a file as the program opens it, for the benchmarks that drive
// its commands: every state reset, the frame and the bar drawn, the first page shown.
#pragma once
#include <cstdlib>
#include <filesystem>

#include "console/screen.h"
#include "editor/loop.h"
#include "editor/startup.h"
#include "editor/state.h"
#include "window/command_bar.h"
#include "window/render.h"

inline void open_editor_on(const std::filesystem::path& path)
{
    reset_all_state();
    // The marks come from beside the file, never the user's, so none shade the figures.
    ::setenv("XDG_STATE_HOME", (path.parent_path() / "qob-bench-state").c_str(), 1);
    startup.file_path = path.string();
    console.wrap_advance = 0;
    if (open_file(startup.file_path.c_str()) != 0)
        std::abort();
    draw_frame();
    draw_command_bar();
    start_editor();
}
