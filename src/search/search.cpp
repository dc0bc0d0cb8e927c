#include "search/search.h"

SearchState search;

void start_search() {}
int run_search() { return 0; }
