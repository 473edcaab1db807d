// Replaced by the real command line below in this change.
int main() { return 0; }
