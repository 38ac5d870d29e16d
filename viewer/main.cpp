// Placeholder: the start-up is written in its own change.
int main() { return 0; }
