// Linked with the whole core library and nothing of the widget layer; running it proves the link.
int main() {
    return 0;
}
