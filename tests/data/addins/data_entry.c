/* An add-in whose entry point is a variable, not a function: a host must refuse to call it. */
__attribute__((visibility("default"))) int INITEXPERT0016[4] = {0, 0, 0, 0};
