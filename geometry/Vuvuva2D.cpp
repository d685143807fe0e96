// Placeholder until the geometry types land.
