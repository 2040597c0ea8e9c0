// dornval: the unattended exporter.
int main() { return 0; }
