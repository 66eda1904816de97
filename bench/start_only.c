/* Starts and ends: the least a process costs, the peer of a whole headless session in bench/startup.sh. */
int main(void) { return 0; }
