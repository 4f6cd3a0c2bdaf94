// The springjab executable: parses flags and hands over to the app.
#include "app/app.h"

int main(int argc, char** argv) { return sj::RunApp(argc, argv); }
