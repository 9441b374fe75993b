// Test helper around the .NET BinaryFormatter (Mono's):
//   write DESCRIPTION.json OUT.dat   applies the description's operations to a new record and serializes it
//   dump IN.dat OUT.json             deserializes a file and writes its maps and their counters
//   bench IN.dat N                   deserializes and serializes the file N times, printing ns per operation
// Floating-point values travel as the hex digits of their bits, so nothing is lost to decimal text.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using ZV.Progress;

namespace ZV.Tests
{
    // A comparer of the test's own, so a file can carry a comparer record of another class with members.
    [Serializable]
    public class OrdinalComparer : IEqualityComparer<string>
    {
        public bool ignoreCase = false;
        public string label = "ordinal";
        public bool Equals(string a, string b) { return string.Equals(a, b, StringComparison.Ordinal); }
        public int GetHashCode(string s) { return s.GetHashCode(); }
    }

    public static class ProgressInterop
    {
        static readonly string[] MAPS = { "boolValues", "intValues", "floatValues", "doubleValues", "stringValues", "objectValues" };

        public static int Main(string[] args)
        {
            try
            {
                if (args.Length == 3 && args[0] == "write") return Write(args[1], args[2]);
                if (args.Length == 3 && args[0] == "dump") return Dump(args[1], args[2]);
                if (args.Length == 3 && args[0] == "bench") return Bench(args[1], int.Parse(args[2]));
                Console.Error.WriteLine("usage: ProgressInterop write DESCRIPTION OUT | dump IN OUT | bench IN N");
                return 2;
            }
            catch (Exception e)
            {
                Console.Error.WriteLine(e.ToString());
                return 1;
            }
        }

        static int Write(string descriptionPath, string outPath)
        {
            var description = (Dictionary<string, object>)Json.Parse(File.ReadAllText(descriptionPath, Encoding.UTF8));
            var data = new GameProgress.Data();
            if (description.ContainsKey("comparer") && (string)description["comparer"] == "custom")
            {
                var comparer = new OrdinalComparer();
                data.boolValues = new Dictionary<string, bool>(comparer);
                data.intValues = new Dictionary<string, int>(comparer);
                data.floatValues = new Dictionary<string, float>(comparer);
                data.doubleValues = new Dictionary<string, double>(comparer);
                data.stringValues = new Dictionary<string, string>(comparer);
                data.objectValues = new Dictionary<string, object>(comparer);
            }
            foreach (object entry in (List<object>)description["ops"])
            {
                var op = (List<object>)entry;
                var verb = (string)op[0];
                IDictionary map = MapOf(data, (string)op[1]);
                if (verb == "set") map[(string)op[2]] = FromJson((string)op[1], op[3]);
                else if (verb == "remove") map.Remove((string)op[2]);
                else if (verb == "clear") map.Clear();
                else throw new ArgumentException("unknown operation " + verb);
            }
            if (description.ContainsKey("nullMaps"))
                foreach (object name in (List<object>)description["nullMaps"])
                    typeof(GameProgress.Data).GetField((string)name).SetValue(data, null);
            using (var file = File.Create(outPath)) new BinaryFormatter().Serialize(file, data);
            return 0;
        }

        static int Dump(string inPath, string outPath)
        {
            GameProgress.Data data;
            using (var file = File.OpenRead(inPath)) data = (GameProgress.Data)new BinaryFormatter().Deserialize(file);
            var result = new Dictionary<string, object>();
            var counters = new Dictionary<string, object>();
            foreach (string name in MAPS)
            {
                var map = (IDictionary)typeof(GameProgress.Data).GetField(name).GetValue(data);
                if (map == null) { result[name] = null; continue; }
                var pairs = new List<object>();
                foreach (DictionaryEntry pair in map) pairs.Add(new List<object> { pair.Key, ToJson(pair.Value) });
                result[name] = pairs;
                counters[name] = new List<object> { (long)Counter(map, "version"), (long)Buckets(map) };
            }
            result["counters"] = counters;
            File.WriteAllText(outPath, Json.Write(result), new UTF8Encoding(false));
            return 0;
        }

        static int Bench(string inPath, int iterations)
        {
            byte[] bytes = File.ReadAllBytes(inPath);
            var formatter = new BinaryFormatter();
            var output = new MemoryStream();
            GameProgress.Data data = null;
            for (int i = 0; i < 200; ++i)  // warm up the JIT and the formatter's caches
            {
                data = (GameProgress.Data)formatter.Deserialize(new MemoryStream(bytes));
                output.SetLength(0);
                formatter.Serialize(output, data);
            }
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < iterations; ++i) data = (GameProgress.Data)formatter.Deserialize(new MemoryStream(bytes));
            double loadNs = clock.Elapsed.TotalMilliseconds * 1e6 / iterations;
            clock.Restart();
            for (int i = 0; i < iterations; ++i)
            {
                output.SetLength(0);
                formatter.Serialize(output, data);
            }
            double saveNs = clock.Elapsed.TotalMilliseconds * 1e6 / iterations;
            Console.WriteLine("{\"loadNs\": " + loadNs.ToString("R", CultureInfo.InvariantCulture) +
                              ", \"saveNs\": " + saveNs.ToString("R", CultureInfo.InvariantCulture) + "}");
            return 0;
        }

        static IDictionary MapOf(GameProgress.Data data, string kind)
        {
            switch (kind)
            {
                case "bool": return data.boolValues;
                case "int": return data.intValues;
                case "float": return data.floatValues;
                case "double": return data.doubleValues;
                case "string": return data.stringValues;
                case "object": return data.objectValues;
            }
            throw new ArgumentException("unknown map " + kind);
        }

        // The dictionary's private counters, which its own serialization writes; the field names
        // differ between the runtime's older and newer class libraries.
        static object Field(IDictionary map, string name)
        {
            const BindingFlags FLAGS = BindingFlags.NonPublic | BindingFlags.Instance;
            FieldInfo field = map.GetType().GetField("_" + name, FLAGS) ?? map.GetType().GetField(name, FLAGS);
            return field.GetValue(map);
        }
        static int Counter(IDictionary map, string name) { return (int)Field(map, name); }
        static int Buckets(IDictionary map)
        {
            var buckets = (int[])Field(map, "buckets");
            return buckets == null ? 0 : buckets.Length;
        }

        static string Bits(float value) { return "0x" + BitConverter.ToUInt32(BitConverter.GetBytes(value), 0).ToString("x8"); }
        static string Bits(double value) { return "0x" + BitConverter.ToUInt64(BitConverter.GetBytes(value), 0).ToString("x16"); }
        static float SingleOf(object text) { return BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(((string)text).Substring(2), 16)), 0); }
        static double DoubleOf(object text) { return BitConverter.ToDouble(BitConverter.GetBytes(Convert.ToUInt64(((string)text).Substring(2), 16)), 0); }

        static object FromJson(string kind, object value)
        {
            switch (kind)
            {
                case "bool": return (bool)value;
                case "int": return checked((int)(long)value);
                case "float": return SingleOf(value);
                case "double": return DoubleOf(value);
                case "string": return (string)value;
            }
            if (value == null) return null;
            var array = (Dictionary<string, object>)value;
            if (array.ContainsKey("boxed int")) return checked((int)(long)array["boxed int"]);
            if (array.ContainsKey("string")) return (string)array["string"];
            if (array.ContainsKey("bool[]"))
            {
                var flags = (List<object>)array["bool[]"];
                var flagResult = new bool[flags.Count];
                for (int i = 0; i < flags.Count; ++i) flagResult[i] = (bool)flags[i];
                return flagResult;
            }
            if (array.ContainsKey("int[]"))
            {
                var items = (List<object>)array["int[]"];
                var result = new int[items.Count];
                for (int i = 0; i < items.Count; ++i) result[i] = checked((int)(long)items[i]);
                return result;
            }
            var floats = (List<object>)array["float[]"];
            var floatResult = new float[floats.Count];
            for (int i = 0; i < floats.Count; ++i) floatResult[i] = SingleOf(floats[i]);
            return floatResult;
        }

        static object ToJson(object value)
        {
            if (value is float) return Bits((float)value);
            if (value is double) return Bits((double)value);
            if (value is int) return (long)(int)value;
            if (value is int[])
            {
                var items = new List<object>();
                foreach (int item in (int[])value) items.Add((long)item);
                return new Dictionary<string, object> { { "int[]", items } };
            }
            if (value is float[])
            {
                var items = new List<object>();
                foreach (float item in (float[])value) items.Add(Bits(item));
                return new Dictionary<string, object> { { "float[]", items } };
            }
            if (value == null || value is bool || value is string) return value;
            return new Dictionary<string, object> { { "type", value.GetType().FullName } };
        }
    }

    // Just enough JSON for the descriptions and dumps: objects, arrays, strings, integers, booleans, null.
    static class Json
    {
        public static object Parse(string text)
        {
            int at = 0;
            object value = ParseValue(text, ref at);
            SkipSpace(text, ref at);
            if (at != text.Length) throw new FormatException("text after the JSON value");
            return value;
        }

        static void SkipSpace(string text, ref int at)
        {
            while (at < text.Length && char.IsWhiteSpace(text[at])) ++at;
        }

        static object ParseValue(string text, ref int at)
        {
            SkipSpace(text, ref at);
            char c = text[at];
            if (c == '{')
            {
                var result = new Dictionary<string, object>();
                ++at;
                SkipSpace(text, ref at);
                if (text[at] == '}') { ++at; return result; }
                for (;;)
                {
                    SkipSpace(text, ref at);
                    string key = ParseString(text, ref at);
                    SkipSpace(text, ref at);
                    if (text[at++] != ':') throw new FormatException("expected ':'");
                    result[key] = ParseValue(text, ref at);
                    SkipSpace(text, ref at);
                    if (text[at] == ',') { ++at; continue; }
                    if (text[at++] != '}') throw new FormatException("expected '}'");
                    return result;
                }
            }
            if (c == '[')
            {
                var result = new List<object>();
                ++at;
                SkipSpace(text, ref at);
                if (text[at] == ']') { ++at; return result; }
                for (;;)
                {
                    result.Add(ParseValue(text, ref at));
                    SkipSpace(text, ref at);
                    if (text[at] == ',') { ++at; continue; }
                    if (text[at++] != ']') throw new FormatException("expected ']'");
                    return result;
                }
            }
            if (c == '"') return ParseString(text, ref at);
            if (text.Substring(at).StartsWith("true")) { at += 4; return true; }
            if (text.Substring(at).StartsWith("false")) { at += 5; return false; }
            if (text.Substring(at).StartsWith("null")) { at += 4; return null; }
            int start = at;
            while (at < text.Length && (char.IsDigit(text[at]) || text[at] == '-')) ++at;
            return long.Parse(text.Substring(start, at - start), CultureInfo.InvariantCulture);
        }

        static string ParseString(string text, ref int at)
        {
            if (text[at++] != '"') throw new FormatException("expected a string");
            var result = new StringBuilder();
            for (;;)
            {
                char c = text[at++];
                if (c == '"') return result.ToString();
                if (c != '\\') { result.Append(c); continue; }
                char e = text[at++];
                switch (e)
                {
                    case 'n': result.Append('\n'); break;
                    case 't': result.Append('\t'); break;
                    case 'r': result.Append('\r'); break;
                    case 'b': result.Append('\b'); break;
                    case 'f': result.Append('\f'); break;
                    case 'u': result.Append((char)Convert.ToInt32(text.Substring(at, 4), 16)); at += 4; break;
                    default: result.Append(e); break;
                }
            }
        }

        public static string Write(object value)
        {
            var output = new StringBuilder();
            WriteValue(value, output);
            return output.ToString();
        }

        static void WriteValue(object value, StringBuilder output)
        {
            if (value == null) { output.Append("null"); return; }
            if (value is bool) { output.Append((bool)value ? "true" : "false"); return; }
            if (value is long) { output.Append(((long)value).ToString(CultureInfo.InvariantCulture)); return; }
            if (value is string) { WriteString((string)value, output); return; }
            var map = value as Dictionary<string, object>;
            if (map != null)
            {
                output.Append('{');
                bool first = true;
                foreach (var pair in map)
                {
                    if (!first) output.Append(',');
                    first = false;
                    WriteString(pair.Key, output);
                    output.Append(':');
                    WriteValue(pair.Value, output);
                }
                output.Append('}');
                return;
            }
            output.Append('[');
            bool firstItem = true;
            foreach (object item in (List<object>)value)
            {
                if (!firstItem) output.Append(',');
                firstItem = false;
                WriteValue(item, output);
            }
            output.Append(']');
        }

        static void WriteString(string text, StringBuilder output)
        {
            output.Append('"');
            foreach (char c in text)
            {
                if (c == '"' || c == '\\') output.Append('\\').Append(c);
                else if (c < 0x20) output.Append("\\u").Append(((int)c).ToString("x4"));
                else output.Append(c);
            }
            output.Append('"');
        }
    }
}
