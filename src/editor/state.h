// Puts every owner's state back as it is at program start (tests call it in SetUp).
#pragma once

void reset_all_state();
