// Placeholder until the cursor table lands.
