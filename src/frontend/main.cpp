// Entry point of zylcli2. Until the command manager lands it only starts and exits.
int main(int, char**)
{
    return 0;
}
