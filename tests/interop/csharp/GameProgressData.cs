// The record class of the progress file, compiled into an assembly of the record's library name so
// that BinaryFormatter writes and expects exactly the names the game's files carry.
using System;
using System.Collections.Generic;

namespace ZV.Progress
{
    public class GameProgress
    {
        [Serializable]
        public class Data
        {
            public Dictionary<string, bool> boolValues = new Dictionary<string, bool>();
            public Dictionary<string, int> intValues = new Dictionary<string, int>();
            public Dictionary<string, float> floatValues = new Dictionary<string, float>();
            public Dictionary<string, double> doubleValues = new Dictionary<string, double>();
            public Dictionary<string, string> stringValues = new Dictionary<string, string>();
            public Dictionary<string, object> objectValues = new Dictionary<string, object>();
        }
    }
}
