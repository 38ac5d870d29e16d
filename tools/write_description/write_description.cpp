// Placeholder: writes an empty window table until the writer lands.
#include <fstream>
int main(int argc, char** argv) { if (argc != 3) return 2; std::ofstream out(argv[2], std::ios::binary); out.put(0); return 0; }
