// The loader emscripten writes for the core module (web/module), which the bundler finds under
// this name in the build folder.
declare module "lember-core" {
  const createCore: () => Promise<unknown>;
  export default createCore;
}
