// A first program for the kit: greets whoever is named on its command line
// (or the world) and counts down to lift-off.
let name = CommandLine.arguments.count > 1 ? CommandLine.arguments[1] : "world"
print("Hello, \(name)!")
for n in stride(from: 3, through: 1, by: -1) {
    print("\(n)...")
}
print("Lift-off.")
