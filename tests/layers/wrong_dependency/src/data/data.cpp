int DataValue() { return 2; }
