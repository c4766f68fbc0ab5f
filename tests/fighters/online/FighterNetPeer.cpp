// The other device of the online fight tests: the common peer commands (tests/fighters/online/PeerMain.h).
#include "tests/fighters/online/PeerMain.h"

int main(int argc, char** argv) { return Brawler::Testing::RunPeer(argc, argv); }
