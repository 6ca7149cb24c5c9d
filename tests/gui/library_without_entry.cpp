// A library that loads but exports no snapshot entry point, standing in for a wrong VeskVolBmp.

extern "C" int VeskVolTestLibraryWithoutEntry() { return 0; }
