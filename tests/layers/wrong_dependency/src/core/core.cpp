int CoreValue() { return 1; }
