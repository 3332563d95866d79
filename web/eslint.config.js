// ESLint over the page's modules, its worker, the module's face and the build script.
import js from '@eslint/js';
import globals from 'globals';

export default [
  {ignores: ['node_modules/']},
  js.configs.recommended,
  {
    rules: {
      'eqeqeq': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-implicit-globals': 'error',
      'no-unused-vars': ['error', {caughtErrors: 'none'}],
    },
  },
  {
    files: ['page/**/*.js', 'worker.js'],
    languageOptions: {sourceType: 'module', globals: {...globals.browser}},
  },
  {
    files: ['worker.js'],
    languageOptions: {globals: {...globals.worker}},
  },
  {
    // Emscripten appends it to the module's own code, in whose scope these names are defined.
    files: ['module_api.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {...globals.browser, Module: 'writable', HEAPU8: 'readonly', _malloc: 'readonly', _free: 'readonly',
                _fdpreserveAnswerSize: 'readonly', _fdpreserveResultFile: 'readonly',
                _fdpreserveExplanationJson: 'readonly', _fdpreservePrintable: 'readonly'},
    },
    rules: {'no-var': 'off', 'no-implicit-globals': 'off'},
  },
  {
    files: ['build_page.mjs', 'eslint.config.js'],
    languageOptions: {sourceType: 'module', globals: {...globals.node}},
  },
];
