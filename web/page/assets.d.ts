// What the page's build (build_page.mjs) gives main.js under the name fdpreserve:assets: the bundled
// examples, the one the page opens with, and the worker's code (the module and web/worker.js).
declare module 'fdpreserve:assets' {
  export const BUNDLED_EXAMPLES: {name: string, text: string}[];
  export const DEFAULT_EXAMPLE: string;
  export const WORKER_SOURCE: string;
}
